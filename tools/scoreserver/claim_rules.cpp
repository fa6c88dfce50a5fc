// The claim rules. A refused claim changes nothing but the first contact of a new identity,
// which is remembered so that a player who played offline is listed once time covers them.
#include "claim_rules.h"

#include "ScoreProtocol.h"
#include "identity.h"

namespace {

constexpr long long kStampSecondsPart = 1000000;

// A shown player's name is theirs: nobody else takes it. Of their own, a listed player changes
// it only now and then, and not with less progress.
bool NameChangeAllowed(const ScoreRecord& record, const KnownPlayer& known, long long now,
                       const ClaimRules& rules) {
  if (record.Name == known.Name) return true;
  if (known.NameTaken && record.Name != ScoreProtocol::kNoName) return false;
  if (!known.Listed || known.Name == ScoreProtocol::kNoName) return true;
  return record.Tables.front().Progress >= known.Progress &&
         now - known.Renamed >= rules.RenameGapSeconds;
}

}  // namespace

Judgement JudgeClaim(const Submission& submission, const KnownPlayer& known, long long now,
                     const ClaimRules& rules, AddressLimits& limits) {
  const ScoreRecord& record = submission.Record;
  Judgement verdict;
  if (!known.Contacted) {
    IdentityStamp stamp;
    if (!IsGameIdentity(record.UserId, now, stamp)) return verdict;
    const long long made = stamp.Exact ? stamp.Date * kStampSecondsPart + stamp.Time : kUnknownSecond;
    if (!limits.TakeNewIdentity(submission.Address, made, now)) {
      verdict.Limited = true;
      return verdict;
    }
    verdict.Remember = true;
  }
  if (known.Removed) return verdict;
  const long long firstSeen = known.Contacted ? known.FirstSeen : now;
  const int progress = record.Tables.front().Progress;
  if (progress > known.Progress && !rules.Bound.Allows(progress, now - firstSeen)) return verdict;
  // A name that may not change yet waits; the progress that came with it is kept.
  verdict.Accept = true;
  verdict.KeepName = !NameChangeAllowed(record, known, now, rules);
  return verdict;
}
