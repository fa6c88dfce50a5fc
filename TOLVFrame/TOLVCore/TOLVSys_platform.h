// The platform handles behind ASys: the GLFW window, the OpenGL and OpenAL headers and the audio
// device. Only the TOLVSys_*.cpp files include this; the engine core and the game never see it.
#pragma once

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GL/gl.h>
#include <AL/al.h>
#include <AL/alc.h>

#include "TOLVSys.h"

extern GLFWwindow* window;
extern int isFullscreen;
extern char GameTitleSys[1024];

static constexpr int kVoices = 32;  // voices 0..30 play effects, 31 plays music
static constexpr int kMusicBuffers = 4;
extern ALCdevice* ALdev;
extern ALCcontext* ALctx;
extern ALuint ALsource[kVoices];
extern ALuint MusicBuffer[kMusicBuffers];
extern ALuint ALbuffer[TOLVSys::kEffectSlots];  // one OpenAL buffer per effect slot
extern unsigned char WhiteBlock[256];

// Watches X errors about `watched` (the window just made): an error that says it no longer
// exists marks it lost instead of ending the process (TOLVSys_x11.cpp).
void WatchWindowX11(GLFWwindow* watched);
// 1 once the watched window has been destroyed from outside.
int WindowLostX11();
