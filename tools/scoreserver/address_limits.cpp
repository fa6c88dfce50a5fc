// The sliding windows per address: each keeps the times of what it counted within the window,
// oldest first, and drops them as they fall out.
#include "address_limits.h"

#include <algorithm>

namespace {

// Pops only from the front, so it relies on entries being appended in rising time order; an entry
// exactly `from` old is dropped: window 60 at now 100 drops 40 and keeps 41.
template <typename T, typename When>
void DropBefore(std::deque<T>& times, long long from, When when) {
  while (!times.empty() && when(times.front()) <= from) times.pop_front();
}

long long Itself(long long t) { return t; }
long long First(const std::pair<long long, long long>& p) { return p.first; }

}  // namespace

bool AddressLimits::TakeRequest(const std::string& address, long long now) {
  // Pruning runs first so that addresses idle for a whole window are erased even while other
  // clients keep calling.
  Forget(now);
  // A limit of zero or less turns the check off without creating an entry for the address.
  if (Settings.RequestsPerWindow <= 0) return true;
  Seen& seen = ByAddress[address];
  DropBefore(seen.Requests, now - Settings.RequestWindowSeconds, Itself);
  // A refused request is not recorded, so refusals do not push the window forward: the 121st
  // request within 60 seconds fails, and capacity returns as old ones age out.
  if (static_cast<int>(seen.Requests.size()) >= Settings.RequestsPerWindow) return false;
  seen.Requests.push_back(now);
  return true;
}

bool AddressLimits::TakeNewIdentity(const std::string& address, long long stamp, long long now) {
  if (Settings.NewIdentitiesPerWindow <= 0) return true;
  Seen& seen = ByAddress[address];
  DropBefore(seen.NewIdentities, now - Settings.NewIdentityWindowSeconds, First);
  if (static_cast<int>(seen.NewIdentities.size()) >= Settings.NewIdentitiesPerWindow) return false;
  // Only stamps still inside the window count, and an unknown stamp never matches, since made
  // seconds are never -1.
  const bool sameSecond =
      stamp != kUnknownSecond &&
      std::any_of(seen.NewIdentities.begin(), seen.NewIdentities.end(),
                  [stamp](const std::pair<long long, long long>& p) { return p.second == stamp; });
  if (sameSecond) return false;
  seen.NewIdentities.emplace_back(now, stamp);
  return true;
}

void AddressLimits::Forget(long long now) {
  if (now < NextForget) return;
  // Sweeps at most once per request window, and at least one second apart: a sweep at 100 with a
  // 60-second window sets the next to 160.
  NextForget = now + std::max(Settings.RequestWindowSeconds, 1LL);
  for (auto it = ByAddress.begin(); it != ByAddress.end();) {
    Seen& seen = it->second;
    DropBefore(seen.Requests, now - Settings.RequestWindowSeconds, Itself);
    DropBefore(seen.NewIdentities, now - Settings.NewIdentityWindowSeconds, First);
    // An address is dropped only when both of its windows are empty; erase hands back the next
    // iterator.
    it = seen.Requests.empty() && seen.NewIdentities.empty() ? ByAddress.erase(it) : std::next(it);
  }
}
