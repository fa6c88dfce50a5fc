// Ogg Vorbis decoding for the music stream over libvorbisfile, reading through the caller's stdio
// file. The decoder never closes the file: the music stream owns it.
#include "TOLVSys_ogg.h"

#include <climits>

static constexpr int kBigEndian = 0, kSampleBytes = 2, kSigned = 1;

static size_t ReadBytes(void* out, size_t size, size_t count, void* file) {
  return fread(out, size, count, static_cast<FILE*>(file));
}

static int SeekFile(void* file, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<FILE*>(file), off_t(offset), whence);
}

static long TellFile(void* file) { return long(ftello(static_cast<FILE*>(file))); }

// What libvorbisfile's refusal of a file means.
static const char* OpenError(int code) {
  switch (code) {
    case OV_EREAD: return "cannot be read";
    case OV_ENOTVORBIS: return "not Ogg Vorbis";
    case OV_EVERSION: return "a Vorbis version this decoder does not know";
    case OV_EBADHEADER: return "a damaged Vorbis header";
    default: return "not a stream the decoder can open";
  }
}

int OggStream::Open(FILE* file) {
  Close();
  Refusal.clear();
  const ov_callbacks callbacks = {ReadBytes, SeekFile, nullptr, TellFile};
  // A refused file leaves the decoder cleared by libvorbisfile itself.
  const int error = file ? ov_open_callbacks(file, &File, nullptr, 0, callbacks) : OV_EREAD;
  if (error != 0) {
    Refusal = OpenError(error);
    return 0;
  }
  Opened = true;
  Ended = false;
  const vorbis_info* info = ov_info(&File, -1);
  // The header's rate is 32 bits without a sign; OpenAL takes only a positive int, and a rate
  // it refuses would fail every buffer of the stream.
  if (!info || info->rate < 1 || info->rate > INT_MAX) {
    Refusal = "a sample rate of " + std::to_string(info ? info->rate : 0) + " Hz";
    Close();
    return 0;
  }
  Channels = info->channels;
  Rate = int(info->rate);
  return 1;
}

void OggStream::Close() {
  if (Opened) ov_clear(&File);
  Opened = false;
  Channels = Rate = 0;
}

int OggStream::Read(short* out, int samples) {
  int got = 0;
  while (Opened && !Ended && got < samples) {
    int link = 0;
    char* const into = reinterpret_cast<char*>(out + got);
    const int room = (samples - got) * kSampleBytes;
    const long bytes = ov_read(&File, into, room, kBigEndian, kSampleBytes, kSigned, &link);
    // A gap in the pages is skipped; the samples after it still decode.
    if (bytes == OV_HOLE) continue;
    if (bytes <= 0) break;
    const vorbis_info* info = ov_info(&File, link);
    if (!info || info->channels != Channels || int(info->rate) != Rate) {
      Ended = true;
      break;
    }
    got += int(bytes / kSampleBytes);
  }
  return got;
}

int OggStream::Rewind() {
  Ended = false;
  return Opened && ov_raw_seek(&File, 0) == 0;
}
