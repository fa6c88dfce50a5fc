// What a record may change: the rules every claim passes before it is stored. An identity must
// be one a game can make, new identities are limited per address, progress rises no faster than
// play allows since the identity's first contact, and a name changes only now and then.
#pragma once

#include "address_limits.h"
#include "play_bound.h"
#include "score_store.h"

struct ClaimRules {
  PlayBound Bound;
  // A listed player's name changes at most this often (the first name, replacing "No Name",
  // at any time), so knowing someone's identity is not enough to keep renaming them.
  long long RenameGapSeconds = 10 * 60;
};

// A new secret for an identity, from the system's random source.
std::string NewSecret();

Judgement JudgeClaim(const Submission& submission, const KnownPlayer& known, long long now,
                     const ClaimRules& rules, AddressLimits& limits);
