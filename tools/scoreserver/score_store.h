// The score server's memory: each player's best progress and latest name in an SQLite file,
// written so that a stored score survives the server being killed the moment after.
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
  // Stores the records in one transaction that is on disk when this returns true: each keeps
  // its progress if it beats the player's best, and always its name.
  bool SubmitAll(const std::vector<ScoreRecord>& records, long long when);
  // The best players, best first; ties go to whoever got there first.
  std::vector<RankedPlayer> Top(int count);
  int PlayerCount();

private:
  bool Execute(const char* sql, std::string& error);
  bool Prepare(const char* sql, sqlite3_stmt*& statement, std::string& error);
  bool UseWriteAheadLog(std::string& error);
  bool Submit(const ScoreRecord& record, long long when);

  sqlite3* Db = nullptr;
  sqlite3_stmt* Upsert = nullptr;
  sqlite3_stmt* Best = nullptr;
  sqlite3_stmt* Count = nullptr;
};
