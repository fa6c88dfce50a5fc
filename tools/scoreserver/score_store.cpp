// The score server's memory: one row per player, keyed by the user ID the game makes once,
// holding the player's best progress, the time it was reached and the latest name.
#include "score_store.h"

namespace {

constexpr const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS players ("
    " user_id TEXT PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " progress INTEGER NOT NULL,"
    " second INTEGER NOT NULL,"
    " reached INTEGER NOT NULL)";

// A better progress replaces the old one and its time; a name always follows the latest record.
constexpr const char kUpsert[] =
    "INSERT INTO players (user_id, name, progress, second, reached) VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(user_id) DO UPDATE SET name = excluded.name,"
    " second = CASE WHEN excluded.progress > progress THEN excluded.second ELSE second END,"
    " reached = CASE WHEN excluded.progress > progress THEN excluded.reached ELSE reached END,"
    " progress = MAX(progress, excluded.progress)";

constexpr const char kTop[] =
    "SELECT name, progress, second FROM players ORDER BY progress DESC, reached ASC, user_id"
    " LIMIT ?1";

constexpr const char kCount[] = "SELECT COUNT(*) FROM players";

}  // namespace

ScoreStore::~ScoreStore() {
  if (Db) sqlite3_close(Db);
}

bool ScoreStore::Open(const std::string& path, std::string& error) {
  if (sqlite3_open(path.c_str(), &Db) != SQLITE_OK) {
    error = Db ? sqlite3_errmsg(Db) : "out of memory";
    return false;
  }
  char* message = nullptr;
  if (sqlite3_exec(Db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : "cannot create the table";
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool ScoreStore::Submit(const ScoreRecord& record, long long when) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(Db, kUpsert, -1, &statement, nullptr) != SQLITE_OK) return false;
  const ScoreEntry& best = record.Tables.front();
  sqlite3_bind_text(statement, 1, record.UserId.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(statement, 2, record.Name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(statement, 3, best.Progress);
  sqlite3_bind_int(statement, 4, best.Second);
  sqlite3_bind_int64(statement, 5, when);
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  return done;
}

std::vector<RankedPlayer> ScoreStore::Top(int count) {
  std::vector<RankedPlayer> players;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(Db, kTop, -1, &statement, nullptr) != SQLITE_OK) return players;
  sqlite3_bind_int(statement, 1, count);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    RankedPlayer player;
    const unsigned char* name = sqlite3_column_text(statement, 0);
    player.Name = name ? reinterpret_cast<const char*>(name) : "";
    player.Progress = sqlite3_column_int(statement, 1);
    player.Second = sqlite3_column_int(statement, 2);
    players.push_back(player);
  }
  sqlite3_finalize(statement);
  return players;
}

int ScoreStore::PlayerCount() {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(Db, kCount, -1, &statement, nullptr) != SQLITE_OK) return 0;
  const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
  sqlite3_finalize(statement);
  return count;
}
