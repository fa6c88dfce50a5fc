// The generator's files: the stage table (C++ rows `{allowance, "layout"},`), the certificates
// (`N STEPS` a line), the figures report, and the checkpoint of finished stages that lets a long
// run stop and resume.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "judge.h"

struct FinishedStage {
  int Allowance = 0;
  std::string Layout;
  std::string Steps;
  std::string Figures;  // one line of the figures report, past its stage and level columns
  std::string RoomKey;  // walls up to mirroring
  double Score = 0;     // search-based difficulty, by which stages are put in order
  int Style = 0;        // RoomStyle
};

FinishedStage Finish(const Candidate& c, int rooms);

// Reads the stages a checkpoint holds (a missing file holds none); nothing when the checkpoint
// was made with another seed, whose stages would not be this seed's.
std::optional<std::map<int, FinishedStage>> ReadCheckpoint(const std::string& path,
                                                           uint64_t seed);
bool AppendCheckpoint(const std::string& path, uint64_t seed, int stage, const FinishedStage& f);

bool WriteTable(const std::string& path, const std::map<int, FinishedStage>& stages, uint64_t seed);
bool WriteSolutions(const std::string& path, const std::map<int, FinishedStage>& stages);
bool WriteFigures(const std::string& path, const std::map<int, FinishedStage>& stages);
