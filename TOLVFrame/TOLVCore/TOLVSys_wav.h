// Reading PCM RIFF WAVE files, shared by the effect loader and the music stream. The reader
// walks chunks by their sizes, so extra format bytes and chunks such as LIST are stepped over.
#pragma once

#include <cstdio>
#include <string>

#include <AL/al.h>

static constexpr int kMissingValue = -37171;  // what readInt and readShort give past the end

struct WavFormat {
  int Channels = 0;
  int Rate = 0;
  int BytesPerSample = 0;
};

// Four bytes as text, or "" when fewer remain.
std::string readTag(FILE* f);
int readInt(FILE* f);
int readShort(FILE* f);
void skipBytes(FILE* f, long n);
// Reads the RIFF and WAVE tags and the format chunk, which must come first and be PCM. Leaves
// the file at the chunk after it. Returns 0 for anything else, with the reason in `why`.
int ReadWavFormat(FILE* f, WavFormat& format, std::string* why = nullptr);
// Moves to the next "data" chunk and returns the bytes it holds that the file really has, or -1
// when no data chunk follows (the reason then in `why`). ChunkEnd receives the offset just past
// the chunk and its pad byte.
long NextWavData(FILE* f, long& chunkEnd, std::string* why = nullptr);
// The OpenAL format for 8 or 16 bits, mono or stereo; 0 for anything else.
ALenum WavALFormat(const WavFormat& format);
