// The score server's event loop: many clients at once on one thread, each with a deadline from
// its accept, a bounded request head, and a bounded number of them open at a time.
#pragma once

#include <csignal>
#include <cstddef>
#include <list>
#include <string>
#include <vector>

#include "address_limits.h"
#include "claim_rules.h"
#include "connection.h"
#include "score_store.h"

struct ServerLimits {
  long long DeadlineMs = 5000;  // from accept to the reply's end, for the whole exchange
  size_t MaxConnections = 1000;
  size_t MaxHead = 8192;
  // Behind load balancers every client comes from one of their addresses, listed here; only a
  // request from one of them has its X-Forwarded-For entries read, and the client is the last
  // entry that is not one of them (what a client wrote itself comes before).
  std::vector<std::string> TrustedProxies;
  AddressLimitSettings PerAddress;
};

class ScoreServer {
public:
  ScoreServer(int listener, ScoreStore& store, const ServerLimits& limits,
              const ClaimRules& rules);
  ~ScoreServer();
  ScoreServer(const ScoreServer&) = delete;
  ScoreServer& operator=(const ScoreServer&) = delete;

  // Serves until `stop` is set or `count` requests have been answered (0: no such limit).
  // Stop signals are blocked by the caller and let through only while waiting, under
  // `waitMask`, so a signal can never slip in between the check and the wait.
  bool Run(volatile std::sig_atomic_t& stop, long count, const sigset_t& waitMask);

private:
  void AcceptClients(long long now);
  void PauseListener(long long now);
  void ResumeListener(long long now);
  std::string ClientAddress(const Connection& connection) const;
  void EvictIdlest();
  void OnEvent(Connection& connection, long long now, std::vector<Connection*>& ready);
  void AnswerReady(const std::vector<Connection*>& ready, long long now);
  void StartReply(Connection& connection, const std::string& reply, long long now);
  void ContinueReply(Connection& connection, long long now);
  void CloseExpired(long long now);
  void Close(Connection& connection);
  std::string StoreReply(const std::string& reply, long long failuresBefore);
  void NoteWrite(bool stored, long long seconds);
  void SweepClosed();
  void Watch(Connection& connection, int operation, unsigned events);
  int WaitMs(long long now) const;

  const int Listener;
  ScoreStore& Store;
  const ServerLimits Limits;
  const ClaimRules Rules;
  AddressLimits PerAddress;
  const int Poll;
  // With no descriptor to spare, the listener is left out of the wait until this time, so a
  // pending client it cannot take does not wake the loop again at once.
  long long ListenerPausedUntil = 0;
  // In order of accept, which is also the order of their deadlines.
  std::list<Connection> Open;
  size_t OpenCount = 0;
  bool AnyClosed = false;
  long Answered = 0;
  // The latest write that failed, while none has succeeded since (Unix seconds, 0: none), and
  // when the log last told of a failure, with the failures it has not told of since.
  long long LatestFailedWrite = 0;
  long long LoggedFailureAt = 0;
  long long UnloggedFailures = 0;
};
