// Ogg Vorbis decoding for the music stream over libvorbisfile, reading through the caller's stdio
// file. The decoder never closes the file: the music stream owns it.
#include "TOLVSys_ogg.h"

static constexpr int kBigEndian = 0, kSampleBytes = 2, kSigned = 1;

static size_t ReadBytes(void* out, size_t size, size_t count, void* file) {
  return fread(out, size, count, static_cast<FILE*>(file));
}

static int SeekFile(void* file, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<FILE*>(file), off_t(offset), whence);
}

static long TellFile(void* file) { return long(ftello(static_cast<FILE*>(file))); }

int OggStream::Open(FILE* file) {
  Close();
  const ov_callbacks callbacks = {ReadBytes, SeekFile, nullptr, TellFile};
  // A refused file leaves the decoder cleared by libvorbisfile itself.
  if (!file || ov_open_callbacks(file, &File, nullptr, 0, callbacks) != 0) return 0;
  Opened = true;
  Ended = false;
  const vorbis_info* info = ov_info(&File, -1);
  Channels = info ? info->channels : 0;
  Rate = info ? int(info->rate) : 0;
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
