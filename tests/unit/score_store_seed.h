// Seeding a score store through its own interface: first contacts dated long ago, so a test
// that stores progress need not wait for the play time it stands for, and records stored as
// they are, past every claim rule, as an old or tampered table could hold them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "ScoreProtocol.h"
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

// More names with one prefix than a search sorts, and one rare name at the bottom of the table:
// a search by the common prefix finds the best of them, one by the rare prefix finds that one.
inline void CheckSearchesOverManyNames(ScoreStore& store) {
  constexpr int kNamed = kSearchSorted + 500, kFound = 20;
  // Players S0001... with progress falling as the number rises, four to a progress, then ZED.
  std::vector<Submission> rows;
  std::set<std::string> ids;
  for (int i = 1, rand = 1000; i <= kNamed + 1; rand++) {
    const std::string id = UserIdOf(20250101, 120000, rand);
    if (!ids.insert(id).second) continue;  // the code drops its spaces: many IDs read alike
    Submission row;
    char name[13];
    std::snprintf(name, sizeof name, i <= kNamed ? "S%04d       " : "ZED         ", i);
    row.Record = {id, name, 0, {{ScoreProtocol::kMostProgress - i / 4, 1}}};
    rows.push_back(row);
    i++;
  }
  ASSERT_TRUE(store.SubmitAll(rows, std::time(nullptr), [](const Submission&, const KnownPlayer&) {
    Judgement verdict;
    verdict.Remember = verdict.Accept = true;
    return verdict;
  }));
  const std::vector<RankedPlayer> found = store.FindByName("s", kFound);
  ASSERT_EQ(int(found.size()), kFound);
  EXPECT_EQ(found[0].Name, "S0001       ");
  EXPECT_EQ(found[0].Rank, 1);
  EXPECT_EQ(found[kFound - 1].Name, "S0020       ");
  EXPECT_EQ(found[kFound - 1].Rank, 20) << "players 20 to 23 share a progress";
  const std::vector<RankedPlayer> rare = store.FindByName("ze", kFound);
  ASSERT_EQ(rare.size(), 1u);
  EXPECT_EQ(rare[0].Rank, kNamed) << "behind every S but the one that shares its progress";
}
