// Screen, palette, timing and image services shared by the shell, the chat
// program and the text-screen pictures.
#pragma once

#include "textscreen/palette.h"
#include "textscreen/screen.h"
#include "textscreen/video.h"
