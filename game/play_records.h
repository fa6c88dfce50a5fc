// What "Files_576_Plintor_2.sav" keeps: the move speed and, for each level file played, its
// content hash and the fewest pushes each of its levels was solved in. A file of the game's own,
// apart from the settings and save files, laid out as 32-bit ints and ending in a checksum.
#pragma once

#include <cstdint>
#include <vector>

namespace PlayRecords {

// Files and levels beyond these are not kept: the store stays small and a damaged count cannot
// make the reader allocate without end.
constexpr int kMaxFiles = 256;
constexpr int kMaxLevels = 4096;

struct FileRecord {
  uint64_t Hash = 0;
  std::vector<int> Best;  // fewest pushes per level, 0 never solved
};

struct Store {
  int MoveSpeed = 0;
  std::vector<FileRecord> Files;  // most recently played first

  // The record of a file, made (and put first) when new.
  FileRecord& For(uint64_t hash, int levels);
  // Keeps `pushes` when it beats the level's best; true when it did.
  bool Solved(uint64_t hash, int levels, int level, int pushes);
  int Best(uint64_t hash, int level) const;
};

std::vector<int> Encode(const Store& store);
// False, leaving `store` as it was, for a file that is damaged, cut short or of another kind.
bool Decode(const std::vector<int>& ints, Store& store);

}  // namespace PlayRecords
