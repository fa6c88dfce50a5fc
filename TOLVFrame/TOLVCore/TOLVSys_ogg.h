// Decoding an Ogg Vorbis music file through Xiph's libvorbisfile, the reference decoder. Its
// header reader checks every length against the packet that holds it, so a crafted file is
// refused at open, quickly and with nothing left allocated.
#pragma once

#include <cstdio>
#include <string>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

class OggStream {
public:
  OggStream() = default;
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;
  ~OggStream() { Close(); }

  // Opens the stream on `file`, which stays the caller's to close (after Close). Returns 1 when
  // the headers are sound, 0 when the file is refused.
  int Open(FILE* file);
  void Close();
  // Decodes up to `samples` interleaved 16-bit samples, whole sample frames only. Returns how
  // many were written; 0 at the end of the stream or where it cannot be decoded further.
  int Read(short* out, int samples);
  // Goes back to the first sample; returns 0 when the file cannot be rewound.
  int Rewind();

  int Channels = 0;
  int Rate = 0;
  // Why the last Open refused its file.
  std::string Refusal;

private:
  OggVorbis_File File = {};
  bool Opened = false;
  // A chained file whose next link has another layout ends the stream there.
  bool Ended = false;
};
