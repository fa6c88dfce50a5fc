// Reading PCM RIFF WAVE files: the RIFF header, the format chunk and the walk to the data chunk.
// Chunk sizes come from the file, so every size is checked against what the file really holds.
#include "TOLVSys_wav.h"

static constexpr int kPcmFormat = 1;
static constexpr int kBaseFormatBytes = 16;

std::string readTag(FILE* f) {
  char tag[4] = {};
  if (fread(tag, 1, 4, f) != 4) return "";
  return std::string(tag, 4);
}

int readInt(FILE* f) {
  unsigned char b[4] = {};
  if (fread(b, 1, 4, f) != 4) return kMissingValue;
  return int(unsigned(b[0]) | unsigned(b[1]) << 8 | unsigned(b[2]) << 16 | unsigned(b[3]) << 24);
}

int readShort(FILE* f) {
  unsigned char b[2] = {};
  if (fread(b, 1, 2, f) != 2) return kMissingValue;
  return short(unsigned(b[0]) | unsigned(b[1]) << 8);
}

void skipBytes(FILE* f, long n) {
  if (n > 0) fseek(f, n, SEEK_CUR);
}

// Chunks of odd size carry one pad byte.
static long Padded(long size) { return size + (size & 1); }

// Sets the reason a file is refused, for callers that want one.
static int Refuse(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return 0;
}

int ReadWavFormat(FILE* f, WavFormat& format, std::string* why) {
  if (readTag(f) != "RIFF") return Refuse(why, "not a RIFF file");
  readInt(f);
  if (readTag(f) != "WAVE" || readTag(f) != "fmt ") {
    return Refuse(why, "no WAVE format chunk at its start");
  }
  const int size = readInt(f);
  if (size < kBaseFormatBytes) return Refuse(why, "a format chunk too short to hold a format");
  const int code = readShort(f);
  if (code != kPcmFormat) {
    return Refuse(why, "not PCM (format " + std::to_string(code & 0xFFFF) + ")");
  }
  const int channels = readShort(f);
  const int rate = readInt(f);
  readInt(f);    // byte rate
  readShort(f);  // block align
  const int bits = readShort(f);
  if (channels <= 0 || rate <= 0 || bits < 8) {
    // Read as the unsigned numbers the file holds: 65,535 channels, not -1.
    return Refuse(why, std::to_string(channels & 0xFFFF) + " channels at " +
                           std::to_string(unsigned(rate)) + " Hz and " +
                           std::to_string(bits & 0xFFFF) + " bits a sample");
  }
  format.Channels = channels;
  format.Rate = rate;
  format.BytesPerSample = bits / 8;
  skipBytes(f, Padded(size) - kBaseFormatBytes);
  return 1;
}

long NextWavData(FILE* f, long& chunkEnd, std::string* why) {
  const long here = ftell(f);
  fseek(f, 0, SEEK_END);
  const long fileEnd = ftell(f);
  fseek(f, here, SEEK_SET);
  for (;;) {
    const std::string tag = readTag(f);
    const int size = readInt(f);
    if (tag.empty() || size == kMissingValue) {
      Refuse(why, "no data chunk");
      return -1;
    }
    // Sizes of 2 GiB and more come out negative.
    if (size < 0) {
      Refuse(why, "a '" + tag + "' chunk declaring " + std::to_string(unsigned(size)) + " bytes");
      return -1;
    }
    const long start = ftell(f);
    chunkEnd = start + Padded(size);
    if (tag == "data") return size < fileEnd - start ? size : fileEnd - start;
    fseek(f, chunkEnd, SEEK_SET);
    if (chunkEnd >= fileEnd) {
      Refuse(why, "no data chunk");
      return -1;
    }
  }
}

ALenum WavALFormat(const WavFormat& format) {
  if (format.BytesPerSample == 1 && format.Channels == 1) return AL_FORMAT_MONO8;
  if (format.BytesPerSample == 1 && format.Channels == 2) return AL_FORMAT_STEREO8;
  if (format.BytesPerSample == 2 && format.Channels == 1) return AL_FORMAT_MONO16;
  if (format.BytesPerSample == 2 && format.Channels == 2) return AL_FORMAT_STEREO16;
  return 0;
}
