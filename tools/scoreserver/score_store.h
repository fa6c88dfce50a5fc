// The score server's memory: each player's best progress and latest name in an SQLite file.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "score_record.h"

struct RankedPlayer {
  std::string Name;
  int Progress = 0;
  int Second = 0;
};

class ScoreStore {
public:
  ScoreStore() = default;
  ~ScoreStore();
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  // Opens or creates the database file; false (with the reason in `error`) on failure.
  bool Open(const std::string& path, std::string& error);
  // Keeps the record's progress if it beats the player's best, and always its name.
  bool Submit(const ScoreRecord& record, long long when);
  // The best players, best first; ties go to whoever got there first.
  std::vector<RankedPlayer> Top(int count);
  int PlayerCount();

private:
  sqlite3* Db = nullptr;
};
