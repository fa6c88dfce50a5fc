// Seeding a score store through its own interface: first contacts dated long ago, so a test
// that stores progress need not wait for the play time it stands for, and records stored as
// they are, past every claim rule, as an old or tampered table could hold them.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "TOLVCore.h"
#include "score_store.h"

// A day: more than enough play time for any progress.
constexpr long long kLongAgoSeconds = 24 * 60 * 60;

// The user ID text the game makes from its three numbers.
inline std::string UserIdOf(int date, int time, int rand) {
  return TOLVCore::Strip(TOLVCore::SixDigitString(date, time, rand));
}

inline bool RememberFirstContacts(ScoreStore& store, const std::vector<std::string>& userIds,
                                  long long when = std::time(nullptr) - kLongAgoSeconds) {
  std::vector<Submission> contacts;
  for (const std::string& id : userIds) {
    Submission contact;
    contact.Record.UserId = id;
    contacts.push_back(contact);
  }
  return store.SubmitAll(contacts, when, [](const Submission&, const KnownPlayer&) {
    Judgement verdict;
    verdict.Remember = true;
    return verdict;
  });
}

inline bool RememberFirstContacts(const std::string& database,
                                  const std::vector<std::string>& userIds) {
  std::string error;
  const std::unique_ptr<ScoreStore> store = OpenSqliteStore(database, error);
  return store && RememberFirstContacts(*store, userIds);
}

// Stores the record unjudged, its identity first seen at `when`.
inline bool StoreAsIs(ScoreStore& store, const ScoreRecord& record, long long when) {
  std::vector<Submission> one(1);
  one[0].Record = record;
  return store.SubmitAll(one, when, [](const Submission&, const KnownPlayer&) {
    Judgement verdict;
    verdict.Remember = verdict.Accept = true;
    return verdict;
  });
}
