// Allowed: a header beside its source.
#pragma once
