// Sound effects: WAV files in numbered slots, played on 31 rotating voices.
#include "TOLVCore.h"

void TOLVCore::PlaySFX(int slot) { PlaySFX(slot, 1.0f); }

void TOLVCore::PlaySFX(int, float) {}
