// Encoding of the play records file: a mark, the layout's version, the move speed, the files
// with their level bests, and a checksum over everything before it.
#include "play_records.h"

#include <algorithm>

namespace PlayRecords {

namespace {

constexpr int kMark = 0x50325246;  // "FR2P" read as little-endian bytes
constexpr int kVersion = 1;

// Multiplies by 31 and adds each of the first `count` ints in unsigned arithmetic, so overflow
// wraps. Encode passes the whole vector before the checksum is appended; Decode passes all but the
// last int.
int Checksum(const std::vector<int>& ints, size_t count) {
  uint32_t sum = 0;
  for (size_t i = 0; i < count; ++i) sum = sum * 31 + uint32_t(ints[i]);
  return int(sum);
}

}  // namespace

FileRecord& Store::For(uint64_t hash, int levels) {
  auto it = std::find_if(Files.begin(), Files.end(), [hash](const FileRecord& f) { return f.Hash == hash; });
  FileRecord record;
  if (it != Files.end()) {
    record = *it;
    Files.erase(it);
  }
  record.Hash = hash;
  // Best grows to `levels` but never shrinks, and is capped at kMaxLevels. For example, with 10
  // levels kept and levels = 5, clamp(5, 10, 4096) keeps 10.
  record.Best.resize(size_t(std::clamp(levels, int(record.Best.size()), kMaxLevels)), 0);
  Files.insert(Files.begin(), record);
  // The newest record is now first, so cutting the tail drops the least recently played file.
  if (int(Files.size()) > kMaxFiles) Files.resize(size_t(kMaxFiles));
  return Files.front();
}

bool Store::Solved(uint64_t hash, int levels, int level, int pushes) {
  FileRecord& f = For(hash, levels);
  if (level < 0 || size_t(level) >= f.Best.size()) return false;
  int& best = f.Best[size_t(level)];
  // A stored 0 means unsolved, so any count replaces it; a tie does not.
  if (best != 0 && best <= pushes) return false;
  best = pushes;
  return true;
}

int Store::Best(uint64_t hash, int level) const {
  for (const FileRecord& f : Files)
    if (f.Hash == hash) return level >= 0 && size_t(level) < f.Best.size() ? f.Best[size_t(level)] : 0;
  return 0;
}

std::vector<int> Encode(const Store& store) {
  // A four-int header: mark, version, move speed, file count.
  std::vector<int> out = {kMark, kVersion, store.MoveSpeed, int(store.Files.size())};
  for (const FileRecord& f : store.Files) {
    // The hash is stored low 32 bits first, then high.
    out.push_back(int(uint32_t(f.Hash)));
    out.push_back(int(uint32_t(f.Hash >> 32)));
    out.push_back(int(f.Best.size()));
    out.insert(out.end(), f.Best.begin(), f.Best.end());
  }
  out.push_back(Checksum(out, out.size()));
  return out;
}

bool Decode(const std::vector<int>& ints, Store& store) {
  // Five ints is the least a valid file holds: the header plus the checksum, with zero files.
  if (ints.size() < 5 || ints[0] != kMark || ints[1] != kVersion) return false;
  if (Checksum(ints, ints.size() - 1) != ints.back()) return false;
  Store read;
  read.MoveSpeed = ints[2];
  const int files = ints[3];
  if (files < 0 || files > kMaxFiles) return false;
  size_t at = 4;
  // `end` indexes the checksum; every record must fit before it.
  const size_t end = ints.size() - 1;
  for (int i = 0; i < files; ++i) {
    if (at + 3 > end) return false;
    FileRecord f;
    f.Hash = uint64_t(uint32_t(ints[at])) | uint64_t(uint32_t(ints[at + 1])) << 32;
    const int levels = ints[at + 2];
    at += 3;
    if (levels < 0 || levels > kMaxLevels || at + size_t(levels) > end) return false;
    f.Best.assign(ints.begin() + long(at), ints.begin() + long(at + size_t(levels)));
    at += size_t(levels);
    read.Files.push_back(f);
  }
  // Ints left over before the checksum mean a damaged file.
  if (at != end) return false;
  // `store` is replaced only after the whole parse succeeds.
  store = read;
  return true;
}

}  // namespace PlayRecords
