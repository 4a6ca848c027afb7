// The SDL window the faults below reach for.
#pragma once
