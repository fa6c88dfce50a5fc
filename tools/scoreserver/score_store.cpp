// The score server's memory: one row per player, keyed by the user ID the game makes once,
// holding the player's best progress, the time it was reached and the latest name. The journal
// is a write-ahead log synced on every commit, so an answered score is on disk.
#include "score_store.h"

namespace {

// Write-ahead logging lets a commit be one append and one sync; FULL syncs the log at every
// commit, so a score that was answered survives a crash of the server or of the machine.
constexpr const char kWriteAheadLog[] = "PRAGMA journal_mode=WAL";
constexpr const char kSyncEveryCommit[] = "PRAGMA synchronous=FULL";

constexpr const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS players ("
    " user_id TEXT PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " progress INTEGER NOT NULL,"
    " second INTEGER NOT NULL,"
    " reached INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS players_by_rank ON players (progress DESC, reached, user_id);";

// A better progress replaces the old one and its time; a name always follows the latest record.
// A record that changes nothing writes nothing.
constexpr const char kUpsert[] =
    "INSERT INTO players (user_id, name, progress, second, reached) VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(user_id) DO UPDATE SET name = excluded.name,"
    " second = CASE WHEN excluded.progress > progress THEN excluded.second ELSE second END,"
    " reached = CASE WHEN excluded.progress > progress THEN excluded.reached ELSE reached END,"
    " progress = MAX(progress, excluded.progress)"
    " WHERE excluded.progress > progress OR excluded.name IS NOT name";

constexpr const char kTop[] =
    "SELECT name, progress, second FROM players ORDER BY progress DESC, reached ASC, user_id"
    " LIMIT ?1";

constexpr const char kCount[] = "SELECT COUNT(*) FROM players";

}  // namespace

ScoreStore::~ScoreStore() {
  sqlite3_finalize(Upsert);
  sqlite3_finalize(Best);
  sqlite3_finalize(Count);
  if (Db) sqlite3_close(Db);
}

bool ScoreStore::Execute(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(Db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(Db);
  sqlite3_free(message);
  return false;
}

bool ScoreStore::Prepare(const char* sql, sqlite3_stmt*& statement, std::string& error) {
  if (sqlite3_prepare_v2(Db, sql, -1, &statement, nullptr) == SQLITE_OK) return true;
  error = sqlite3_errmsg(Db);
  return false;
}

// The journal mode cannot be set on some files (in memory, or on a file system without shared
// memory); a store that would silently fall back to another journal is refused.
bool ScoreStore::UseWriteAheadLog(std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (!Prepare(kWriteAheadLog, statement, error)) return false;
  const bool switched = sqlite3_step(statement) == SQLITE_ROW &&
                        sqlite3_stricmp(reinterpret_cast<const char*>(
                                            sqlite3_column_text(statement, 0)), "wal") == 0;
  sqlite3_finalize(statement);
  if (!switched) error = "the database cannot use a write-ahead log";
  return switched;
}

bool ScoreStore::Open(const std::string& path, std::string& error) {
  if (sqlite3_open(path.c_str(), &Db) != SQLITE_OK) {
    error = Db ? sqlite3_errmsg(Db) : "out of memory";
    return false;
  }
  return UseWriteAheadLog(error) && Execute(kSyncEveryCommit, error) && Execute(kSchema, error) &&
         Prepare(kUpsert, Upsert, error) && Prepare(kTop, Best, error) &&
         Prepare(kCount, Count, error);
}

bool ScoreStore::Submit(const ScoreRecord& record, long long when) {
  const ScoreEntry& best = record.Tables.front();
  sqlite3_bind_text(Upsert, 1, record.UserId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(Upsert, 2, record.Name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(Upsert, 3, best.Progress);
  sqlite3_bind_int(Upsert, 4, best.Second);
  sqlite3_bind_int64(Upsert, 5, when);
  const bool done = sqlite3_step(Upsert) == SQLITE_DONE;
  sqlite3_reset(Upsert);
  return done;
}

bool ScoreStore::SubmitAll(const std::vector<ScoreRecord>& records, long long when) {
  std::string error;
  if (!Execute("BEGIN IMMEDIATE", error)) return false;
  bool stored = true;
  for (const ScoreRecord& record : records) stored = stored && Submit(record, when);
  if (stored && Execute("COMMIT", error)) return true;
  Execute("ROLLBACK", error);
  return false;
}

std::vector<RankedPlayer> ScoreStore::Top(int count) {
  std::vector<RankedPlayer> players;
  sqlite3_bind_int(Best, 1, count);
  while (sqlite3_step(Best) == SQLITE_ROW) {
    RankedPlayer player;
    const unsigned char* name = sqlite3_column_text(Best, 0);
    player.Name = name ? reinterpret_cast<const char*>(name) : "";
    player.Progress = sqlite3_column_int(Best, 1);
    player.Second = sqlite3_column_int(Best, 2);
    players.push_back(player);
  }
  sqlite3_reset(Best);
  return players;
}

int ScoreStore::PlayerCount() {
  const int count = sqlite3_step(Count) == SQLITE_ROW ? sqlite3_column_int(Count, 0) : 0;
  sqlite3_reset(Count);
  return count;
}
