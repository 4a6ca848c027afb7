// Game code that reaches the SDL window by a path relative to itself.
#include "../platform/sdl/SdlWindow.h"
