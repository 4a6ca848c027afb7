// Allowed: a header beside it, the interfaces, the assets and GL.
#include "Snow.h"

#include <GL/gl.h>

#include "platform/FrameTimer.h"
#include "platform/assets/AssetFile.h"
