// Streamed music on voice 31, fed by the main loop through a ring of four buffers.
#include "TOLVCore.h"

void TOLVCore::MusicHandler() {}

void TOLVCore::StopMusic() {}

void TOLVCore::PlayMusic(const string& name) { PlayMusic(name, 1); }

void TOLVCore::PlayMusic(const string&, int) {}
