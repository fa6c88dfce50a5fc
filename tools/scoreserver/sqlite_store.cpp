// The SQLite backend: one file beside its write-ahead log. The log is synced at every commit,
// so an answered score is on disk, and folded back into the file often and after any failed
// write, so a disk that filled up and freed again does not leave the server failing. The server
// and the operator's commands may use the file at once: each waits a while for the other's
// write lock, and commands that only read never take it.
#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

#include "score_store.h"

namespace {

// The server waits this long for an operator's write, which takes milliseconds; longer would
// hold every client. A command may wait for the server's writes longer.
constexpr int kServerBusyMs = 1000;
constexpr int kCommandBusyMs = 10000;
// A disk with less room than this is full for the store: the next batch of writes may not fit.
constexpr unsigned long long kLeastRoomBytes = 1 << 20;
constexpr const char kBackup[] = "VACUUM INTO ?1";

constexpr const char kWriteAheadLog[] = "PRAGMA journal_mode=WAL";
// FULL syncs the log at every commit, so a score that was answered survives a crash of the
// server or of the machine. The log is folded back every 100 pages (400 KB) rather than every
// 4 MB, and cut back to 1 MB after that, so it never holds much of a small disk.
constexpr const char kSettings[] =
    "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=100; PRAGMA journal_size_limit=1048576;";
constexpr const char kFoldLog[] = "PRAGMA wal_checkpoint(TRUNCATE)";

constexpr const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS players ("
    " user_id TEXT PRIMARY KEY,"
    " name TEXT NOT NULL,"
    " progress INTEGER NOT NULL,"
    " second INTEGER NOT NULL,"
    " reached INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS contacts ("
    " user_id TEXT PRIMARY KEY,"
    " first_seen INTEGER NOT NULL,"
    " secret TEXT,"
    " secret_used INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS progress_counts ("
    " progress INTEGER PRIMARY KEY,"
    " players INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS actions ("
    " at INTEGER NOT NULL, what TEXT NOT NULL, user_id TEXT NOT NULL);";

// Tables from before first contacts, last seen and removal were kept: every player there counts
// as contacted long ago.
constexpr const char kHasLastSeen[] =
    "SELECT COUNT(*) FROM pragma_table_info('players') WHERE name = 'last_seen'";
constexpr const char kMigrate[] =
    "ALTER TABLE players ADD COLUMN last_seen INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE players ADD COLUMN renamed INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE players ADD COLUMN removed INTEGER NOT NULL DEFAULT 0;"
    "UPDATE players SET last_seen = reached;"
    "INSERT OR IGNORE INTO contacts (user_id, first_seen) SELECT user_id, 0 FROM players;";
// Contacts from before identities had secrets: none of them has one.
constexpr const char kHasSecret[] =
    "SELECT COUNT(*) FROM pragma_table_info('contacts') WHERE name = 'secret'";
constexpr const char kMigrateSecrets[] =
    "ALTER TABLE contacts ADD COLUMN secret TEXT;"
    "ALTER TABLE contacts ADD COLUMN secret_used INTEGER NOT NULL DEFAULT 0;";

// The indexes serve the ranked table and the name search. The players at each progress are
// counted once, when the counts are new, and kept up with every write from then on.
constexpr const char kIndexes[] =
    "DROP INDEX IF EXISTS players_by_rank;"
    "CREATE INDEX IF NOT EXISTS players_ranked ON players (progress DESC, reached, user_id)"
    " WHERE removed = 0;"
    "CREATE INDEX IF NOT EXISTS players_by_name ON players (name COLLATE NOCASE);"
    "INSERT INTO progress_counts (progress, players)"
    " SELECT progress, COUNT(*) FROM players"
    " WHERE removed = 0 AND NOT EXISTS (SELECT 1 FROM progress_counts) GROUP BY progress;";

constexpr const char kLookup[] =
    "SELECT c.first_seen, p.user_id IS NOT NULL, p.progress, p.name, p.renamed, p.removed,"
    " c.secret, c.secret_used"
    " FROM contacts c LEFT JOIN players p ON p.user_id = c.user_id WHERE c.user_id = ?1";
constexpr const char kNameTaken[] =
    "SELECT 1 FROM players WHERE name = ?1 COLLATE NOCASE AND user_id <> ?2 AND removed = 0"
    " LIMIT 1";
constexpr const char kKeepSecret[] =
    "UPDATE contacts SET secret = ?2, secret_used = 0 WHERE user_id = ?1";
constexpr const char kSecretUsed[] = "UPDATE contacts SET secret_used = 1 WHERE user_id = ?1";
constexpr const char kRemember[] =
    "INSERT INTO contacts (user_id, first_seen) VALUES (?1, ?2) ON CONFLICT DO NOTHING";
// A better progress replaces the old one and the time it was reached; the name follows the
// latest record, and the time of a change of name is kept. The page shows the day a player was
// last seen, so a record that changes nothing else writes only once an hour.
constexpr const char kUpsert[] =
    "INSERT INTO players (user_id, name, progress, second, reached, last_seen, renamed, removed)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?5, ?5, 0)"
    " ON CONFLICT(user_id) DO UPDATE SET name = excluded.name,"
    " renamed = CASE WHEN excluded.name IS NOT name THEN excluded.renamed ELSE renamed END,"
    " second = CASE WHEN excluded.progress > progress THEN excluded.second ELSE second END,"
    " reached = CASE WHEN excluded.progress > progress THEN excluded.reached ELSE reached END,"
    " progress = MAX(progress, excluded.progress), last_seen = excluded.last_seen"
    " WHERE excluded.progress > progress OR excluded.name IS NOT name"
    " OR excluded.last_seen >= last_seen + 3600";
constexpr const char kShift[] =
    "INSERT INTO progress_counts (progress, players) VALUES (?1, ?2)"
    " ON CONFLICT (progress) DO UPDATE SET players = players + excluded.players";
constexpr const char kCount[] = "SELECT COALESCE(SUM(players), 0) FROM progress_counts";

// The table's columns; the first contact is only read where the rise is measured.
#define LISTED_COLUMNS \
  "SELECT p.user_id, p.name, p.progress, p.second, p.last_seen, 0, p.removed, p.reached" \
  " FROM players p"
#define PLAYER_COLUMNS \
  "SELECT p.user_id, p.name, p.progress, p.second, p.last_seen, c.first_seen, p.removed," \
  " p.reached" \
  " FROM players p JOIN contacts c ON c.user_id = p.user_id"
constexpr const char kTop[] =
    LISTED_COLUMNS " WHERE p.removed = 0 ORDER BY p.progress DESC, p.reached, p.user_id LIMIT ?1";
// A name search: the names that start so are counted up to a bound through the name index;
// few are sorted by rank, many are looked for among the best players in rank order.
#define NAMED "p.name >= ?1 COLLATE NOCASE AND p.name < ?2 COLLATE NOCASE"
constexpr const char kCountNamed[] =
    "SELECT COUNT(*) FROM (SELECT 1 FROM players p WHERE " NAMED " LIMIT ?3)";
constexpr const char kByName[] =
    LISTED_COLUMNS " WHERE p.removed = 0 AND " NAMED
    " ORDER BY p.progress DESC, p.reached, p.user_id LIMIT ?3";
constexpr const char kByNameAmongBest[] =
    "SELECT * FROM (" LISTED_COLUMNS " WHERE p.removed = 0"
    " ORDER BY p.progress DESC, p.reached, p.user_id LIMIT ?4) p WHERE " NAMED " LIMIT ?3";
#undef NAMED
// Players ahead of one: those with more progress (ties share a rank).
constexpr const char kAhead[] =
    "SELECT COALESCE(SUM(players), 0) FROM progress_counts WHERE progress > ?1";
constexpr const char kRisers[] =
    PLAYER_COLUMNS " WHERE p.progress > 0"
    " ORDER BY p.progress * 1.0 / MAX(p.reached - c.first_seen, 1) DESC, p.user_id LIMIT ?1";
#undef PLAYER_COLUMNS
#undef LISTED_COLUMNS
constexpr const char kSetRemoved[] =
    "UPDATE players SET removed = ?2 WHERE user_id = ?1 AND removed <> ?2 RETURNING progress";
constexpr const char kLogAction[] = "INSERT INTO actions (at, what, user_id) VALUES (?1, ?2, ?3)";
constexpr const char kActions[] = "SELECT at, what, user_id FROM actions ORDER BY rowid";

class Statement {
public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &S, nullptr); }
  ~Statement() { sqlite3_finalize(S); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* operator*() const { return S; }
  bool Ok() const { return S != nullptr; }
  Statement& Bind(int i, const std::string& text) {
    sqlite3_bind_text(S, i, text.c_str(), -1, SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, long long value) {
    sqlite3_bind_int64(S, i, value);
    return *this;
  }
  bool Row() { return sqlite3_step(S) == SQLITE_ROW; }
  bool Done() {
    const bool done = sqlite3_step(S) == SQLITE_DONE;
    sqlite3_reset(S);
    return done;
  }
  void Reset() { sqlite3_reset(S); }
  long long Int(int column) const { return sqlite3_column_int64(S, column); }
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(S, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }

private:
  sqlite3_stmt* S = nullptr;
};

class SqliteStore : public ScoreStore {
public:
  ~SqliteStore() override {
    Statements.clear();
    if (Db) sqlite3_close(Db);
  }

  bool Open(const std::string& path, StoreAccess access, std::string& error);

  bool SubmitAll(std::vector<Submission>& submissions, long long now,
                 const Judge& judge) override;
  std::vector<RankedPlayer> Top(int count) override;
  std::vector<RankedPlayer> FindByName(const std::string& prefix, int count) override;
  long long PlayerCount() override;
  bool Healthy() override { return PlayerCount() >= 0 && HasRoom(); }
  std::vector<RankedPlayer> FastestRisers(int count) override;
  bool SetRemoved(const std::string& userId, bool removed, long long now) override;
  std::vector<OperatorAction> Actions() override;
  bool Backup(const std::string& file, std::string& error) override;

private:
  bool Execute(const char* sql, std::string& error);
  bool Execute(const char* sql) {
    std::string ignored;
    return Execute(sql, ignored);
  }
  std::string Reason() const;
  bool HasRoom() const;
  bool Prepare(std::string& error);
  bool UseWriteAheadLog(std::string& error);
  bool Migrate(std::string& error);
  bool Submit(Submission& submission, long long now, const Judge& judge, ProgressShifts& shifts);
  bool Shift(const ProgressShifts& shifts);
  Statement& Get(const char* sql);
  std::vector<RankedPlayer> Players(Statement& statement, bool ranked);

  sqlite3* Db = nullptr;
  std::string Path;
  std::vector<std::pair<const char*, std::unique_ptr<Statement>>> Statements;
};

// What went wrong, in words an operator can act on: a full disk or a refused permission is
// named as such, with the system's own words when there are any.
std::string SqliteStore::Reason() const {
  const int code = sqlite3_errcode(Db);
  const int system = sqlite3_system_errno(Db);
  std::string reason = sqlite3_errmsg(Db);
  if (code == SQLITE_FULL || system == ENOSPC) return "the disk is full (" + reason + ")";
  if (system != 0) reason += std::string(" (") + std::strerror(system) + ")";
  return reason;
}

// The room left on the disk that holds the database (its folder's file system).
bool SqliteStore::HasRoom() const {
  const size_t slash = Path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : Path.substr(0, slash + 1);
  struct statvfs disk {};
  if (statvfs(folder.c_str(), &disk) != 0) return true;
  return static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize >= kLeastRoomBytes;
}

bool SqliteStore::Execute(const char* sql, std::string& error) {
  if (sqlite3_exec(Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  error = Reason();
  return false;
}

Statement& SqliteStore::Get(const char* sql) {
  for (auto& [text, statement] : Statements) {
    if (text == sql) return *statement;
  }
  Statements.emplace_back(sql, std::make_unique<Statement>(Db, sql));
  return *Statements.back().second;
}

// The journal mode cannot be set on some files (in memory, or on a file system without shared
// memory); a store that would silently fall back to another journal is refused.
bool SqliteStore::UseWriteAheadLog(std::string& error) {
  Statement mode(Db, kWriteAheadLog);
  if (!mode.Ok() || !mode.Row()) {
    error = Reason();
    return false;
  }
  if (sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(*mode, 0)), "wal") != 0) {
    error = "the database cannot use a write-ahead log";
    return false;
  }
  return true;
}

bool SqliteStore::Migrate(std::string& error) {
  Statement has(Db, kHasLastSeen);
  if (!has.Ok() || !has.Row()) {
    error = Reason();
    return false;
  }
  const bool old = has.Int(0) == 0;
  Statement hasSecret(Db, kHasSecret);
  if (!hasSecret.Ok() || !hasSecret.Row()) {
    error = Reason();
    return false;
  }
  const bool noSecrets = hasSecret.Int(0) == 0;
  if (!old && !noSecrets) return true;
  return Execute("BEGIN IMMEDIATE", error) && (!old || Execute(kMigrate, error)) &&
         (!noSecrets || Execute(kMigrateSecrets, error)) && Execute("COMMIT", error);
}

// The server makes the file and its tables; a command finds them made and changes nothing of
// their shape, so it never takes the write lock just by opening.
bool SqliteStore::Open(const std::string& path, StoreAccess access, std::string& error) {
  Path = path;
  const int flags = access == StoreAccess::Serve    ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                    : access == StoreAccess::Change ? SQLITE_OPEN_READWRITE
                                                    : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(path.c_str(), &Db, flags, nullptr) != SQLITE_OK) {
    error = Db ? Reason() : "out of memory";
    return false;
  }
  sqlite3_extended_result_codes(Db, 0);
  const bool serving = access == StoreAccess::Serve;
  sqlite3_busy_timeout(Db, serving ? kServerBusyMs : kCommandBusyMs);
  return !serving || Prepare(error);
}

bool SqliteStore::Prepare(std::string& error) {
  return UseWriteAheadLog(error) && Execute(kSettings, error) && Execute(kSchema, error) &&
         Migrate(error) && Execute(kIndexes, error);
}

bool SqliteStore::Submit(Submission& submission, long long now, const Judge& judge,
                         ProgressShifts& shifts) {
  const ScoreRecord& record = submission.Record;
  KnownPlayer known;
  Statement& lookup = Get(kLookup);
  lookup.Bind(1, record.UserId);
  if (lookup.Row()) {
    known.Contacted = true;
    known.FirstSeen = lookup.Int(0);
    known.Listed = lookup.Int(1) != 0;
    known.Progress = static_cast<int>(lookup.Int(2));
    known.Name = lookup.Text(3);
    known.Renamed = lookup.Int(4);
    known.Removed = lookup.Int(5) != 0;
    known.Secret = lookup.Text(6);
    known.SecretUsed = lookup.Int(7) != 0;
  }
  lookup.Reset();
  Statement& taken = Get(kNameTaken);
  known.NameTaken = taken.Bind(1, record.Name).Bind(2, record.UserId).Row();
  taken.Reset();
  const Judgement verdict = judge(submission, known);
  if (verdict.Remember && !known.Contacted &&
      !Get(kRemember).Bind(1, record.UserId).Bind(2, now).Done()) {
    return false;
  }
  submission.Accepted = verdict.Accept;
  submission.Limited = verdict.Limited;
  if (!verdict.Accept) return true;
  submission.Secret = verdict.Secret;
  if (verdict.Secret != known.Secret && !verdict.Secret.empty() &&
      !Get(kKeepSecret).Bind(1, record.UserId).Bind(2, verdict.Secret).Done()) {
    return false;
  }
  if (verdict.SecretUsed && !Get(kSecretUsed).Bind(1, record.UserId).Done()) return false;
  const std::string name = StoredName(record, known, verdict);
  const ScoreEntry& best = record.Tables.front();
  CountShift(known, best.Progress, shifts);
  return Get(kUpsert)
      .Bind(1, record.UserId)
      .Bind(2, name)
      .Bind(3, best.Progress)
      .Bind(4, best.Second)
      .Bind(5, now)
      .Done();
}

bool SqliteStore::SubmitAll(std::vector<Submission>& submissions, long long now,
                            const Judge& judge) {
  bool stored = Execute("BEGIN IMMEDIATE");
  ProgressShifts shifts;
  for (Submission& submission : submissions) {
    stored = stored && Submit(submission, now, judge, shifts);
  }
  stored = stored && Shift(shifts);
  if (stored && Execute("COMMIT")) return true;
  Failed(Reason());
  Execute("ROLLBACK");
  // A write that failed may have been a full disk: fold the log back, so the space it holds is
  // free for the next try once the disk has room again.
  Execute(kFoldLog);
  for (Submission& submission : submissions) submission.Accepted = false;
  return false;
}

bool SqliteStore::Shift(const ProgressShifts& shifts) {
  for (const auto& [progress, players] : shifts) {
    if (players != 0 && !Get(kShift).Bind(1, progress).Bind(2, players).Done()) return false;
  }
  return true;
}

std::vector<RankedPlayer> SqliteStore::Players(Statement& statement, bool ranked) {
  std::vector<RankedPlayer> players;
  while (statement.Row()) {
    RankedPlayer player;
    player.UserId = statement.Text(0);
    player.Name = statement.Text(1);
    player.Progress = static_cast<int>(statement.Int(2));
    player.Second = static_cast<int>(statement.Int(3));
    player.LastSeen = statement.Int(4);
    player.FirstSeen = statement.Int(5);
    player.Removed = statement.Int(6) != 0;
    player.Reached = statement.Int(7);
    if (ranked) RankInTurn(players, player);
    players.push_back(player);
  }
  statement.Reset();
  return players;
}

std::vector<RankedPlayer> SqliteStore::Top(int count) {
  return Players(Get(kTop).Bind(1, count), true);
}

std::vector<RankedPlayer> SqliteStore::FindByName(const std::string& prefix, int count) {
  const std::string end = prefix + '\x7f';
  Statement& named = Get(kCountNamed).Bind(1, prefix).Bind(2, end).Bind(3, kSearchSorted + 1);
  const bool many = named.Row() && named.Int(0) > kSearchSorted;
  named.Reset();
  Statement& search = many ? Get(kByNameAmongBest).Bind(4, kSearchAmongBest) : Get(kByName);
  std::vector<RankedPlayer> players =
      Players(search.Bind(1, prefix).Bind(2, end).Bind(3, count), false);
  Statement& ahead = Get(kAhead);
  for (RankedPlayer& player : players) {
    ahead.Bind(1, player.Progress);
    player.Rank = ahead.Row() ? ahead.Int(0) + 1 : 0;
    ahead.Reset();
  }
  return players;
}

long long SqliteStore::PlayerCount() {
  Statement& count = Get(kCount);
  const long long players = count.Row() ? count.Int(0) : -1;
  count.Reset();
  return players;
}

std::vector<RankedPlayer> SqliteStore::FastestRisers(int count) {
  return Players(Get(kRisers).Bind(1, count), false);
}

bool SqliteStore::SetRemoved(const std::string& userId, bool removed, long long now) {
  if (!Execute("BEGIN IMMEDIATE")) return false;
  Statement& change = Get(kSetRemoved);
  change.Bind(1, userId).Bind(2, removed ? 1 : 0);
  const bool changed = change.Row();
  const int progress = changed ? static_cast<int>(change.Int(0)) : 0;
  change.Reset();
  const bool logged =
      changed && Shift({{progress, removed ? -1 : 1}}) &&
      Get(kLogAction).Bind(1, now).Bind(2, removed ? "remove" : "restore").Bind(3, userId).Done();
  if (logged && Execute("COMMIT")) return true;
  Execute("ROLLBACK");
  return false;
}

std::vector<OperatorAction> SqliteStore::Actions() {
  std::vector<OperatorAction> actions;
  Statement& statement = Get(kActions);
  while (statement.Row()) actions.push_back({statement.Int(0), statement.Text(1), statement.Text(2)});
  statement.Reset();
  return actions;
}

// A snapshot of one read transaction, written page by page into a new file: consistent while
// the server goes on writing, and no lock held that the server waits for.
bool SqliteStore::Backup(const std::string& file, std::string& error) {
  Statement copy(Db, kBackup);
  if (copy.Ok() && copy.Bind(1, file).Done()) return true;
  error = Reason();
  return false;
}

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, std::string& error,
                                            StoreAccess access) {
  auto store = std::make_unique<SqliteStore>();
  if (!store->Open(path, access, error)) return nullptr;
  return store;
}
