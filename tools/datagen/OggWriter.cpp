// Encodes stereo music to Ogg Vorbis with libvorbis. The stream serial number is fixed
// and libvorbis is deterministic for the same input, so every run writes the same bytes.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

#include "FileWriters.h"

namespace {
constexpr int kStreamSerial = 576;
// Samples handed to the encoder per analysis call.
constexpr int kChunkFrames = 4096;

bool WritePage(FILE* f, const ogg_page& page) {
  return std::fwrite(page.header, 1, page.header_len, f) == static_cast<size_t>(page.header_len) &&
         std::fwrite(page.body, 1, page.body_len, f) == static_cast<size_t>(page.body_len);
}
}  // namespace

bool WriteOgg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
              int sampleRate, float quality) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, sampleRate, quality) != 0) {
    std::fprintf(stderr, "datagen: vorbis encoder refused the settings\n");
    vorbis_info_clear(&info);
    std::fclose(f);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", path.substr(path.find_last_of('/') + 1).c_str());
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kStreamSerial);

  bool ok = true;
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  // The headers get pages of their own, so audio starts on a fresh page.
  while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(f, page);

  const size_t frames = left.size();
  size_t done = 0;
  bool ended = false;
  while (!ended) {
    const int count = static_cast<int>(std::min<size_t>(kChunkFrames, frames - done));
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i) {
        buffer[0][i] = left[done + i];
        buffer[1][i] = right[done + i];
      }
      done += count;
    }
    // A zero count tells the encoder the stream has ended.
    vorbis_analysis_wrote(&dsp, count);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          ok = ok && WritePage(f, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    if (count == 0) ended = true;
  }
  while (ogg_stream_flush(&stream, &page) != 0) ok = ok && WritePage(f, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "datagen: writing %s failed\n", path.c_str());
  return ok;
}
