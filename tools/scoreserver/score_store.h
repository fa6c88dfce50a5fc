// The score server's memory, behind one interface with two backends: an SQLite file (the
// default, nothing to set up) and PostgreSQL (several servers sharing one table). Each player
// has one row keyed by the user ID the game makes once; the first contact of every identity is
// remembered apart from the table, so a refused claim leaves the table as it was.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScoreProtocol.h"
#include "score_record.h"

struct RankedPlayer {
  std::string UserId;
  std::string Name;
  int Progress = 0;
  int Second = 0;
  long long LastSeen = 0;   // Unix seconds
  long long FirstSeen = 0;  // Unix seconds
  long long Reached = 0;    // Unix seconds, when the progress was first claimed
  long long Rank = 0;
  bool Removed = false;
};

// What the store knows of an identity before a record of it is judged.
struct KnownPlayer {
  bool Contacted = false;  // the identity has been seen before
  long long FirstSeen = 0;
  bool Listed = false;     // it has a row in the table
  int Progress = 0;
  std::string Name;
  long long Renamed = 0;
  bool Removed = false;
  // Another shown player has the record's name (in any case).
  bool NameTaken = false;
  // The identity's secret (empty: none), and whether a record has carried it since it was
  // handed out: until then the game may not have it, and it is handed out again.
  std::string Secret;
  bool SecretUsed = false;
};

// The verdict on one record: whether to remember the identity's first contact, whether to
// store the record, and whether its name waits (the progress is stored under the old name).
// `Limited`: refused because its address met a limit, not for what it claims.
// `Secret`: a new secret to keep and hand out, and `SecretUsed`: the kept one came back.
struct Judgement {
  bool Remember = false;
  bool Accept = false;
  bool KeepName = false;
  bool Limited = false;
  std::string Secret;
  bool SecretUsed = false;
};

// One record to store, from one client address; `Accepted`, `Limited` and the secret to hand
// out (`Secret`, empty: none) are filled in.
struct Submission {
  ScoreRecord Record;
  std::string Address;
  bool Accepted = false;
  bool Limited = false;
  std::string Secret;
};

using Judge = std::function<Judgement(const Submission&, const KnownPlayer&)>;

// The name an accepted record is stored under: its own, or while its name waits the one the
// table has (none yet: "No Name").
inline std::string StoredName(const ScoreRecord& record, const KnownPlayer& known,
                              const Judgement& verdict) {
  if (!verdict.KeepName) return record.Name;
  return known.Listed ? known.Name : ScoreProtocol::kNoName;
}

// An operator's action, kept with the data.
struct OperatorAction {
  long long When = 0;
  std::string What;
  std::string UserId;
};

// The bounds on a search's rows (see FindByName).
inline constexpr int kSearchSorted = 1000;
inline constexpr int kSearchAmongBest = 20000;

// Changes to the number of shown players at each progress, by progress.
using ProgressShifts = std::map<int, long long>;

// The shift a stored record makes: a new player joins their progress; a player who rose leaves
// the old one for the new.
inline void CountShift(const KnownPlayer& known, int progress, ProgressShifts& shifts) {
  if (known.Removed) return;
  if (!known.Listed) {
    shifts[progress]++;
  } else if (progress > known.Progress) {
    shifts[known.Progress]--;
    shifts[progress]++;
  }
}

// Appends the next player of the table with their rank: players with equal progress share one.
inline void RankInTurn(const std::vector<RankedPlayer>& before, RankedPlayer& player) {
  const bool tied = !before.empty() && before.back().Progress == player.Progress;
  player.Rank = tied ? before.back().Rank : static_cast<long long>(before.size()) + 1;
}

class ScoreStore {
public:
  virtual ~ScoreStore() = default;
  // Judges and stores the submissions in one transaction that is on disk when this returns
  // true; false when the store failed, and then nothing of them is kept.
  virtual bool SubmitAll(std::vector<Submission>& submissions, long long now,
                         const Judge& judge) = 0;
  // The best players shown, best first; ties go to whoever got there first.
  virtual std::vector<RankedPlayer> Top(int count) = 0;
  // Shown players whose name starts with `prefix` in any case, best first, each with their
  // rank: one more than the players with more progress, read from the counts per progress.
  // The cost is bounded whatever the prefix: when more than kSearchSorted names start so, only
  // the best kSearchAmongBest players are looked through (the best of them come first anyway).
  virtual std::vector<RankedPlayer> FindByName(const std::string& prefix, int count) = 0;
  // Players shown in the table, from the running counts per progress, never counted per reply.
  virtual long long PlayerCount() = 0;
  // True when the store answers and has room to write.
  virtual bool Healthy() = 0;
  // Shown players by how fast they rose: progress over the seconds since their first contact.
  virtual std::vector<RankedPlayer> FastestRisers(int count) = 0;
  // Hides a player from the table and refuses their records, or undoes that; false when the
  // player is unknown or already so. The action is logged with the data.
  virtual bool SetRemoved(const std::string& userId, bool removed, long long now) = 0;
  virtual std::vector<OperatorAction> Actions() = 0;
  // Writes a consistent copy of the store to the new file `file`, while the server writes on;
  // false with the reason in `error`.
  virtual bool Backup(const std::string& file, std::string& error) = 0;

  // Failed calls so far and the reason of the latest, for the server's replies and its log.
  long long Failures() const { return FailureCount; }
  const std::string& LastFailure() const { return FailureReason; }

protected:
  void Failed(const std::string& reason) {
    FailureCount++;
    FailureReason = reason;
  }

private:
  long long FailureCount = 0;
  std::string FailureReason;
};

// How an SQLite store is opened: by the server, which creates and updates the tables; by an
// operator's command that changes the data; or read-only, which never holds the write lock.
enum class StoreAccess { Serve, Change, Read };

// Opens an SQLite file, or a PostgreSQL database by its connection string ("postgresql://..."
// or "host=... dbname=..."), creating the tables when missing. Null with the reason in `error`.
std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, std::string& error,
                                            StoreAccess access = StoreAccess::Serve);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& connection, std::string& error);
