// The PostgreSQL backend, for several servers sharing one table. Every write keeps the best of
// what concurrent servers store (the progress is raised with GREATEST inside the upsert, never
// read, compared and written back), and a batch takes its rows in one order so that two
// servers' batches cannot deadlock. Every call is bounded by statement and lock timeouts, and a
// failed one drops the connection, which is made again after a growing pause.
#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "monotonic_clock.h"
#include "score_store.h"

namespace {

// No call waits on a lock or a slow statement for longer than these, well inside a client's
// deadline, so a held table lock costs the event loop half a second rather than everything.
constexpr const char kTimeouts[] = "SET statement_timeout = 2000; SET lock_timeout = 500";
// A database that cannot be reached is given up on after this long (libpq's least).
constexpr const char kConnectTimeoutSeconds[] = "2";
// After a failure the connection is made again no sooner than this, doubling up to the most, so
// a database that is down costs the loop a refused connection a second at most.
constexpr long long kFirstRetryMs = 100;
constexpr long long kMostRetryMs = 1000;

// Two servers starting at once would race to create the same tables; this lock lets one do it.
constexpr const char kSchemaLock[] = "SELECT pg_advisory_lock(576)";
constexpr const char kSchemaUnlock[] = "SELECT pg_advisory_unlock(576)";
constexpr const char kSchema[] =
    "SET client_min_messages = warning;"
    "CREATE TABLE IF NOT EXISTS players ("
    " user_id text PRIMARY KEY, name text NOT NULL, progress integer NOT NULL,"
    " second integer NOT NULL, reached bigint NOT NULL, last_seen bigint NOT NULL DEFAULT 0,"
    " renamed bigint NOT NULL DEFAULT 0, removed integer NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS contacts (user_id text PRIMARY KEY, first_seen bigint NOT NULL);"
    "ALTER TABLE contacts ADD COLUMN IF NOT EXISTS secret text;"
    "ALTER TABLE contacts ADD COLUMN IF NOT EXISTS secret_used integer NOT NULL DEFAULT 0;"
    "CREATE TABLE IF NOT EXISTS progress_counts ("
    " progress integer PRIMARY KEY, players bigint NOT NULL);"
    "CREATE TABLE IF NOT EXISTS actions (at bigint NOT NULL, what text NOT NULL,"
    " user_id text NOT NULL);"
    "DROP INDEX IF EXISTS players_by_rank;"
    "CREATE INDEX IF NOT EXISTS players_ranked ON players (progress DESC, reached, user_id)"
    " WHERE removed = 0;"
    "CREATE INDEX IF NOT EXISTS players_by_name ON players (lower(name) text_pattern_ops);"
    "INSERT INTO progress_counts (progress, players) SELECT progress, COUNT(*) FROM players"
    " WHERE removed = 0 AND NOT EXISTS (SELECT 1 FROM progress_counts) GROUP BY progress;";

// Records of one player from several servers take turns, so each sees the other's result.
constexpr const char kTakeTurn[] = "SELECT pg_advisory_xact_lock(hashtext($1))";
constexpr const char kLookup[] =
    "SELECT c.first_seen, (p.user_id IS NOT NULL)::int, COALESCE(p.progress, 0),"
    " COALESCE(p.name, ''), COALESCE(p.renamed, 0), COALESCE(p.removed, 0),"
    " COALESCE(c.secret, ''), c.secret_used"
    " FROM contacts c LEFT JOIN players p ON p.user_id = c.user_id WHERE c.user_id = $1";
constexpr const char kNameTaken[] =
    "SELECT 1 FROM players WHERE lower(name) = lower($1) AND user_id <> $2 AND removed = 0 LIMIT 1";
constexpr const char kKeepSecret[] =
    "UPDATE contacts SET secret = $2, secret_used = 0 WHERE user_id = $1";
constexpr const char kSecretUsed[] = "UPDATE contacts SET secret_used = 1 WHERE user_id = $1";
constexpr const char kRemember[] =
    "INSERT INTO contacts (user_id, first_seen) VALUES ($1, $2) ON CONFLICT DO NOTHING";
constexpr const char kUpsert[] =
    "INSERT INTO players AS p (user_id, name, progress, second, reached, last_seen, renamed,"
    " removed) VALUES ($1, $2, $3, $4, $5, $5, $5, 0)"
    " ON CONFLICT (user_id) DO UPDATE SET name = excluded.name,"
    " renamed = CASE WHEN excluded.name IS DISTINCT FROM p.name THEN excluded.renamed"
    " ELSE p.renamed END,"
    " second = CASE WHEN excluded.progress > p.progress THEN excluded.second ELSE p.second END,"
    " reached = CASE WHEN excluded.progress > p.progress THEN excluded.reached ELSE p.reached END,"
    " progress = GREATEST(p.progress, excluded.progress),"
    " last_seen = GREATEST(p.last_seen, excluded.last_seen)"
    " WHERE excluded.progress > p.progress OR excluded.name IS DISTINCT FROM p.name"
    " OR excluded.last_seen >= p.last_seen + 3600";
constexpr const char kShift[] =
    "INSERT INTO progress_counts (progress, players) VALUES ($1, $2)"
    " ON CONFLICT (progress) DO UPDATE SET players = progress_counts.players + excluded.players";
constexpr const char kCount[] = "SELECT COALESCE(SUM(players), 0) FROM progress_counts";

// The table's columns; the first contact is only read where the rise is measured.
#define LISTED_COLUMNS \
  "SELECT p.user_id, p.name, p.progress, p.second, p.last_seen, 0, p.removed, p.reached" \
  " FROM players p"
#define PLAYER_COLUMNS \
  "SELECT p.user_id, p.name, p.progress, p.second, p.last_seen, c.first_seen, p.removed," \
  " p.reached FROM players p JOIN contacts c ON c.user_id = p.user_id"
constexpr const char kTop[] =
    LISTED_COLUMNS " WHERE p.removed = 0 ORDER BY p.progress DESC, p.reached, p.user_id LIMIT $1";
// A name search: the names that start so are counted up to a bound through the name index;
// few are sorted by rank, many are looked for among the best players in rank order.
constexpr const char kCountNamed[] =
    "SELECT COUNT(*) FROM (SELECT 1 FROM players p WHERE lower(p.name) LIKE $1 LIMIT $2) n";
constexpr const char kByName[] =
    LISTED_COLUMNS " WHERE p.removed = 0 AND lower(p.name) LIKE $1"
    " ORDER BY p.progress DESC, p.reached, p.user_id LIMIT $2";
constexpr const char kByNameAmongBest[] =
    "SELECT * FROM (" LISTED_COLUMNS " WHERE p.removed = 0"
    " ORDER BY p.progress DESC, p.reached, p.user_id LIMIT $3) p"
    " WHERE lower(p.name) LIKE $1 LIMIT $2";
constexpr const char kAhead[] =
    "SELECT COALESCE(SUM(players), 0) FROM progress_counts WHERE progress > $1";
constexpr const char kRisers[] =
    PLAYER_COLUMNS " WHERE p.progress > 0 ORDER BY"
    " p.progress::float8 / GREATEST(p.reached - c.first_seen, 1) DESC, p.user_id LIMIT $1";
#undef PLAYER_COLUMNS
#undef LISTED_COLUMNS
constexpr const char kSetRemoved[] =
    "UPDATE players SET removed = $2 WHERE user_id = $1 AND removed <> $2 RETURNING progress";
constexpr const char kLogAction[] = "INSERT INTO actions (at, what, user_id) VALUES ($1, $2, $3)";
constexpr const char kActions[] = "SELECT at, what, user_id FROM actions ORDER BY at";

// One result, cleared when it goes out of scope.
class Result {
public:
  explicit Result(PGresult* result) : R(result) {}
  ~Result() { PQclear(R); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  bool Ok() const {
    const ExecStatusType status = PQresultStatus(R);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }
  int Rows() const { return Ok() ? PQntuples(R) : 0; }
  std::string Text(int row, int column) const { return PQgetvalue(R, row, column); }
  long long Int(int row, int column) const { return std::atoll(PQgetvalue(R, row, column)); }

private:
  PGresult* R;
};

class PostgresStore : public ScoreStore {
public:
  ~PostgresStore() override {
    if (Db) PQfinish(Db);
  }

  bool Open(const std::string& connection, std::string& error);

  bool SubmitAll(std::vector<Submission>& submissions, long long now,
                 const Judge& judge) override;
  std::vector<RankedPlayer> Top(int count) override {
    return Players(Run(kTop, {std::to_string(count)}), true);
  }
  std::vector<RankedPlayer> FindByName(const std::string& prefix, int count) override;
  long long PlayerCount() override {
    Result count(Run(kCount, {}));
    return count.Rows() == 1 ? count.Int(0, 0) : -1;
  }
  bool Healthy() override { return PlayerCount() >= 0; }
  std::vector<RankedPlayer> FastestRisers(int count) override {
    return Players(Run(kRisers, {std::to_string(count)}), false);
  }
  bool SetRemoved(const std::string& userId, bool removed, long long now) override;
  std::vector<OperatorAction> Actions() override;
  bool Backup(const std::string&, std::string& error) override {
    error = "a PostgreSQL database is copied with pg_dump, which reads one consistent snapshot";
    return false;
  }

private:
  bool Connected();
  PGresult* Checked(PGresult* result);
  PGresult* Run(const char* sql, const std::vector<std::string>& values);
  bool Execute(const char* sql) {
    return Result(Connected() ? Checked(PQexec(Db, sql)) : nullptr).Ok();
  }
  bool Submit(Submission& submission, long long now, const Judge& judge, ProgressShifts& shifts);
  bool Shift(const ProgressShifts& shifts);
  std::vector<RankedPlayer> Players(PGresult* rows, bool ranked);

  PGconn* Db = nullptr;
  // After a failed call the connection is not trusted (it may be gone, or inside a transaction
  // that failed) and is made again, once the pause since the failure is over.
  bool Broken = false;
  long long RetryAtMs = 0;
  long long RetryPauseMs = kFirstRetryMs;
};

// False while the pause after a failure lasts, or when the connection cannot be made again.
bool PostgresStore::Connected() {
  if (!Broken) return true;
  if (MonotonicMs() < RetryAtMs) return false;
  PQreset(Db);
  if (PQstatus(Db) == CONNECTION_OK && Result(PQexec(Db, kTimeouts)).Ok()) {
    Broken = false;
    RetryPauseMs = kFirstRetryMs;
    return true;
  }
  Checked(nullptr);
  return false;
}

// Any failure (a restart, a timeout, a lost connection) breaks the connection, whatever called.
PGresult* PostgresStore::Checked(PGresult* result) {
  const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  std::string reason = PQerrorMessage(Db);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  Failed(reason.empty() ? "the database does not answer" : reason);
  Broken = true;
  RetryAtMs = MonotonicMs() + RetryPauseMs;
  RetryPauseMs = std::min(RetryPauseMs * 2, kMostRetryMs);
  return result;
}

PGresult* PostgresStore::Run(const char* sql, const std::vector<std::string>& values) {
  if (!Connected()) return nullptr;
  std::vector<const char*> texts;
  for (const std::string& v : values) texts.push_back(v.c_str());
  return Checked(PQexecParams(Db, sql, static_cast<int>(texts.size()), nullptr, texts.data(),
                              nullptr, nullptr, 0));
}

bool PostgresStore::Open(const std::string& connection, std::string& error) {
  // The connection string is read as the database name's expansion; the timeout before it is a
  // default that the string may set otherwise.
  const char* const keys[] = {"connect_timeout", "dbname", nullptr};
  const char* const values[] = {kConnectTimeoutSeconds, connection.c_str(), nullptr};
  Db = PQconnectdbParams(keys, values, 1);
  if (PQstatus(Db) != CONNECTION_OK) {
    error = PQerrorMessage(Db);
    if (!error.empty() && error.back() == '\n') error.pop_back();
    return false;
  }
  const bool ready = Execute(kTimeouts) && Execute(kSchemaLock) && Execute(kSchema);
  if (!ready) error = LastFailure();
  Execute(kSchemaUnlock);
  return ready;
}

bool PostgresStore::Submit(Submission& submission, long long now, const Judge& judge,
                           ProgressShifts& shifts) {
  const ScoreRecord& record = submission.Record;
  KnownPlayer known;
  if (!Result(Run(kTakeTurn, {record.UserId})).Ok()) return false;
  {
    Result lookup(Run(kLookup, {record.UserId}));
    if (!lookup.Ok()) return false;
    if (lookup.Rows() == 1) {
      known.Contacted = true;
      known.FirstSeen = lookup.Int(0, 0);
      known.Listed = lookup.Int(0, 1) != 0;
      known.Progress = static_cast<int>(lookup.Int(0, 2));
      known.Name = lookup.Text(0, 3);
      known.Renamed = lookup.Int(0, 4);
      known.Removed = lookup.Int(0, 5) != 0;
      known.Secret = lookup.Text(0, 6);
      known.SecretUsed = lookup.Int(0, 7) != 0;
    }
  }
  {
    Result taken(Run(kNameTaken, {record.Name, record.UserId}));
    if (!taken.Ok()) return false;
    known.NameTaken = taken.Rows() == 1;
  }
  const Judgement verdict = judge(submission, known);
  if (verdict.Remember && !known.Contacted &&
      !Result(Run(kRemember, {record.UserId, std::to_string(now)})).Ok()) {
    return false;
  }
  submission.Accepted = verdict.Accept;
  submission.Limited = verdict.Limited;
  if (!verdict.Accept) return true;
  submission.Secret = verdict.Secret;
  if (verdict.Secret != known.Secret && !verdict.Secret.empty() &&
      !Result(Run(kKeepSecret, {record.UserId, verdict.Secret})).Ok()) {
    return false;
  }
  if (verdict.SecretUsed && !Result(Run(kSecretUsed, {record.UserId})).Ok()) return false;
  const std::string name = StoredName(record, known, verdict);
  const ScoreEntry& best = record.Tables.front();
  CountShift(known, best.Progress, shifts);
  return Result(Run(kUpsert, {record.UserId, name, std::to_string(best.Progress),
                              std::to_string(best.Second), std::to_string(now)}))
      .Ok();
}

// In the order of progress, so that two servers' batches lock the counts in the same order.
bool PostgresStore::Shift(const ProgressShifts& shifts) {
  for (const auto& [progress, players] : shifts) {
    if (players != 0 &&
        !Result(Run(kShift, {std::to_string(progress), std::to_string(players)})).Ok()) {
      return false;
    }
  }
  return true;
}

bool PostgresStore::SubmitAll(std::vector<Submission>& submissions, long long now,
                              const Judge& judge) {
  std::vector<size_t> order(submissions.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&submissions](size_t a, size_t b) {
    return submissions[a].Record.UserId < submissions[b].Record.UserId;
  });
  bool stored = Execute("BEGIN");
  ProgressShifts shifts;
  for (size_t i : order) stored = stored && Submit(submissions[i], now, judge, shifts);
  stored = stored && Shift(shifts);
  if (stored && Execute("COMMIT")) return true;
  Execute("ROLLBACK");
  for (Submission& submission : submissions) submission.Accepted = false;
  return false;
}

std::vector<RankedPlayer> PostgresStore::Players(PGresult* rows, bool ranked) {
  Result result(rows);
  std::vector<RankedPlayer> players;
  for (int r = 0; r < result.Rows(); r++) {
    RankedPlayer player;
    player.UserId = result.Text(r, 0);
    player.Name = result.Text(r, 1);
    player.Progress = static_cast<int>(result.Int(r, 2));
    player.Second = static_cast<int>(result.Int(r, 3));
    player.LastSeen = result.Int(r, 4);
    player.FirstSeen = result.Int(r, 5);
    player.Removed = result.Int(r, 6) != 0;
    player.Reached = result.Int(r, 7);
    if (ranked) RankInTurn(players, player);
    players.push_back(player);
  }
  return players;
}

std::vector<RankedPlayer> PostgresStore::FindByName(const std::string& prefix, int count) {
  std::string pattern;
  for (char c : prefix) pattern += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  pattern += '%';
  Result named(Run(kCountNamed, {pattern, std::to_string(kSearchSorted + 1)}));
  const bool many = named.Rows() == 1 && named.Int(0, 0) > kSearchSorted;
  std::vector<RankedPlayer> players =
      many ? Players(Run(kByNameAmongBest,
                         {pattern, std::to_string(count), std::to_string(kSearchAmongBest)}), false)
           : Players(Run(kByName, {pattern, std::to_string(count)}), false);
  for (RankedPlayer& player : players) {
    Result ahead(Run(kAhead, {std::to_string(player.Progress)}));
    player.Rank = ahead.Rows() == 1 ? ahead.Int(0, 0) + 1 : 0;
  }
  return players;
}

bool PostgresStore::SetRemoved(const std::string& userId, bool removed, long long now) {
  if (!Execute("BEGIN")) return false;
  const std::string flag = removed ? "1" : "0";
  Result change(Run(kSetRemoved, {userId, flag}));
  const bool logged =
      change.Rows() == 1 &&
      Shift({{static_cast<int>(change.Int(0, 0)), removed ? -1 : 1}}) &&
      Result(Run(kLogAction, {std::to_string(now), removed ? "remove" : "restore", userId})).Ok();
  if (logged && Execute("COMMIT")) return true;
  Execute("ROLLBACK");
  return false;
}

std::vector<OperatorAction> PostgresStore::Actions() {
  Result rows(Run(kActions, {}));
  std::vector<OperatorAction> actions;
  for (int r = 0; r < rows.Rows(); r++) {
    actions.push_back({rows.Int(r, 0), rows.Text(r, 1), rows.Text(r, 2)});
  }
  return actions;
}

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& connection, std::string& error) {
  auto store = std::make_unique<PostgresStore>();
  if (!store->Open(connection, error)) return nullptr;
  return store;
}
