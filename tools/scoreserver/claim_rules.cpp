// The claim rules. A refused claim changes nothing but the first contact of a new identity,
// which is remembered so that a player who played offline is listed once time covers them.
#include "claim_rules.h"

#include <sys/random.h>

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

// The secret a record must carry: none for an identity that never had one; the kept one once a
// record brought it back. Until then the game may have missed the reply that handed it out, so
// any record is taken and the same secret handed out again.
bool SecretAllows(const ScoreRecord& record, const KnownPlayer& known) {
  return known.Secret.empty() || !known.SecretUsed || record.Secret == known.Secret;
}

// What the reply hands out: a new secret to a game that asks and has none, the kept one again
// until it came back.
void HandOutSecret(const ScoreRecord& record, const KnownPlayer& known, Judgement& verdict) {
  if (known.Secret.empty()) {
    if (record.CarriesSecret) verdict.Secret = NewSecret();
  } else if (record.Secret == known.Secret) {
    verdict.SecretUsed = !known.SecretUsed;
  } else if (!known.SecretUsed) {
    verdict.Secret = known.Secret;
  }
}

}  // namespace

std::string NewSecret() {
  unsigned char bytes[ScoreProtocol::kSecretLength] = {};
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += static_cast<size_t>(n);
  }
  constexpr int kLetters = 26;
  std::string secret;
  for (unsigned char b : bytes) secret += static_cast<char>('A' + b % kLetters);
  return secret;
}

Judgement JudgeClaim(const Submission& submission, const KnownPlayer& known, long long now,
                     const ClaimRules& rules, AddressLimits& limits) {
  const ScoreRecord& record = submission.Record;
  Judgement verdict;
  if (!known.Contacted) {
    IdentityStamp stamp;
    if (!IsGameIdentity(record.UserId, now, stamp)) return verdict;
    const long long made =
        stamp.Exact ? stamp.Date * kStampSecondsPart + stamp.Time : kUnknownSecond;
    if (!limits.TakeNewIdentity(submission.Address, made, now)) {
      verdict.Limited = true;
      return verdict;
    }
    verdict.Remember = true;
  }
  if (known.Removed || !SecretAllows(record, known)) return verdict;
  const long long firstSeen = known.Contacted ? known.FirstSeen : now;
  const int progress = record.Tables.front().Progress;
  if (progress > known.Progress && !rules.Bound.Allows(progress, now - firstSeen)) return verdict;
  // A name that may not change yet waits; the progress that came with it is kept.
  verdict.Accept = true;
  verdict.KeepName = !NameChangeAllowed(record, known, now, rules);
  HandOutSecret(record, known, verdict);
  return verdict;
}
