// Limits per client address over a sliding window: requests of any kind, and identities seen for
// the first time. A household never meets them; a script that makes identities by the hundred
// does at once. Kept in memory by each server process.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

// The second an identity was made in, when its text has more than one reading.
inline constexpr long long kUnknownSecond = -1;

struct AddressLimitSettings {
  int RequestsPerWindow = 120;
  long long RequestWindowSeconds = 60;
  int NewIdentitiesPerWindow = 10;
  long long NewIdentityWindowSeconds = 24 * 60 * 60;
};

class AddressLimits {
public:
  explicit AddressLimits(const AddressLimitSettings& settings) : Settings(settings) {}

  // Counts a request from `address` at `now` (seconds); false when it is one too many.
  bool TakeRequest(const std::string& address, long long now);
  // Counts a new identity made at `stamp` (its date and time, or kUnknownSecond) from
  // `address`; false when the address has made too many, or has already brought one made in
  // the same known second: one game cannot make two identities in one second.
  bool TakeNewIdentity(const std::string& address, long long stamp, long long now);

private:
  struct Seen {
    std::deque<long long> Requests;
    std::deque<std::pair<long long, long long>> NewIdentities;  // (when, stamp)
  };
  // Drops addresses with nothing left in either window, now and then, so memory stays bounded
  // by the clients of the last window.
  void Forget(long long now);

  const AddressLimitSettings Settings;
  std::unordered_map<std::string, Seen> ByAddress;
  long long NextForget = 0;
};
