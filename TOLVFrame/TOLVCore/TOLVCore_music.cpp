// Streamed music on voice 31, fed by the main loop through a ring of four buffers.
#include "TOLVCore.h"

void TOLVCore::MusicHandler() {}

void TOLVCore::StopMusic() {}
