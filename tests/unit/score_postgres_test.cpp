// The score server on PostgreSQL: a real PostgreSQL started for these tests in a temporary
// folder (as the postgres user when the tests run as root, since initdb refuses root), two
// server processes on one database taking claims for the same players at once, and the
// operator's tools and the search on that backend; and the faults of a database: a restart
// under load, and a table lock held from outside.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "MyGame.h"
#include "ScoreProtocol.h"
#include "loopback_client.h"
#include "score_server_process.h"
#include "score_store_seed.h"

#ifdef PLINTOR_SCORE_SERVER

namespace {

constexpr const char kPostgresBin[] = "/usr/lib/postgresql/15/bin";

// A PostgreSQL cluster of the test's own, listening only on a socket in its folder.
class Cluster {
public:
  bool Start(std::string& why) {
    if (access((std::string(kPostgresBin) + "/initdb").c_str(), X_OK) != 0) {
      why = std::string("PostgreSQL is not installed (no ") + kPostgresBin + "/initdb)";
      return false;
    }
    char pattern[] = "/tmp/plintor_pg_XXXXXX";
    if (!mkdtemp(pattern)) return false;
    Dir = pattern;
    // initdb refuses to run as root: the cluster then belongs to the postgres user.
    if (geteuid() == 0) {
      const passwd* postgres = getpwnam("postgres");
      if (!postgres || chown(Dir.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
        why = "running as root and there is no postgres user to own the cluster";
        return false;
      }
      As = "runuser -u postgres -- ";
    }
    Port = 40000 + getpid() % 20000;
    const std::string bin = kPostgresBin;
    if (!Run(bin + "/initdb -D " + Dir + "/data -A trust -U postgres --no-sync -E UTF8")) {
      why = "initdb failed: see " + Dir + "/initdb.log";
      return false;
    }
    Started = Run(StartCommand());
    if (!Started) why = "pg_ctl could not start PostgreSQL: see " + Dir + "/server.log";
    return Started;
  }

  // Stops the cluster as an operator would for maintenance, and starts it again when asked.
  bool Halt() {
    return Run(std::string(kPostgresBin) + "/pg_ctl -D " + Dir + "/data -m fast -w stop");
  }
  bool Resume() { return Run(StartCommand()); }

  void Stop() {
    if (Started) Run(std::string(kPostgresBin) + "/pg_ctl -D " + Dir + "/data -m immediate -w stop");
    if (!Dir.empty()) std::system(("rm -rf " + Dir).c_str());
  }

  // The connection string of a database of the cluster, created empty on first use.
  std::string Database(const std::string& name) const {
    const std::string base = "host=" + Dir + " port=" + std::to_string(Port) + " user=postgres";
    PGconn* admin = PQconnectdb((base + " dbname=postgres").c_str());
    PQclear(PQexec(admin, ("CREATE DATABASE " + name).c_str()));
    PQfinish(admin);
    return base + " dbname=" + name;
  }

private:
  std::string StartCommand() const {
    return std::string(kPostgresBin) + "/pg_ctl -D " + Dir + "/data -l " + Dir +
           "/server.log -w -o \"-k " + Dir + " -p " + std::to_string(Port) +
           " -c listen_addresses='' -F\" start";
  }

  bool Run(const std::string& command) const {
    return std::system((As + command + " > " + Dir + "/commands.log 2>&1").c_str()) == 0;
  }

  std::string Dir, As;
  int Port = 0;
  bool Started = false;
};

Cluster& TheCluster() {
  static Cluster cluster;
  return cluster;
}

std::string Exchange(int port, const std::string& request) {
  const int fd = ConnectToLoopback(port);
  if (fd < 0) return "no connection";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char chunk[4096];
  ssize_t got = 0;
  while ((got = recv(fd, chunk, sizeof chunk, 0)) > 0) reply.append(chunk, size_t(got));
  close(fd);
  return reply;
}

class OnPostgres : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string why;
    Ready() = TheCluster().Start(why);
    Why() = why;
  }
  static void TearDownTestSuite() { TheCluster().Stop(); }
  static bool& Ready() {
    static bool ready = false;
    return ready;
  }
  static std::string& Why() {
    static std::string why;
    return why;
  }

  void SetUp() override {
    if (!Ready()) GTEST_SKIP() << Why();
    Game.GameNum = ScoreProtocol::kGameNumber;
    Game.SetKeyword(ScoreProtocol::kKeyword);
  }

  // A new database whose players first came a day ago, so any progress of theirs is plausible;
  // empty when it could not be made.
  static std::string DatabaseOf(const std::string& name, const std::vector<std::string>& ids) {
    const std::string database = TheCluster().Database(name);
    std::string error;
    const std::unique_ptr<ScoreStore> store = OpenPostgresStore(database, error);
    return store && RememberFirstContacts(*store, ids) ? database : std::string();
  }

  // The request the game sends for this player and progress.
  std::string Request(const std::string& id, const std::string& name, int progress) {
    std::string padded = name;
    padded.resize(ScoreProtocol::kNameLength, ' ');
    const std::string plain = id + "{" + padded + "{0576{0001{0000{" + std::to_string(progress) +
                              "{" + (progress > 0 ? "1" : "0") + "{TOLV{";
    return "GET /Scores.php?Game=0576&Score=" + TOLVCore::EscapeURLData(Game.ScrambleTxt(plain)) +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  }

  MyGame& Game = ThisGame;
};

TEST_F(OnPostgres, TwoServersOnOneDatabaseKeepTheBestOfConcurrentClaims) {
  constexpr int kPlayers = 8, kBest = 60, kThreads = 8;
  std::vector<std::string> ids;
  for (int i = 0; i < kPlayers; i++) ids.push_back(UserIdOf(20250101, 100000 + i, 1234567));
  const std::string database = DatabaseOf("concurrent", ids);
  ASSERT_FALSE(database.empty());
  ScoreServerProcess servers[2];
  for (ScoreServerProcess& server : servers) {
    ASSERT_TRUE(server.Start({"-P", database, "-r", "0", "-i", "0"}));
  }
  // Every progress from 1 to the best for every player, in a shuffled order, from several
  // clients to both servers at once.
  std::vector<std::string> requests;
  for (int p = 1; p <= kBest; p++) {
    for (int i = 0; i < kPlayers; i++) requests.push_back(Request(ids[i], "P" + std::to_string(i), p));
  }
  std::shuffle(requests.begin(), requests.end(), std::mt19937(576));
  std::atomic<size_t> next{0};
  std::atomic<int> good{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < kThreads; t++) {
    clients.emplace_back([&, t] {
      for (size_t r = next++; r < requests.size(); r = next++) {
        const std::string reply = Exchange(servers[(r + t) % 2].Port, requests[r]);
        if (reply.rfind("HTTP/1.1 200 OK", 0) == 0) good++;
      }
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(good.load(), int(requests.size()));

  std::string error;
  const std::unique_ptr<ScoreStore> store = OpenPostgresStore(database, error);
  ASSERT_TRUE(store) << error;
  const std::vector<RankedPlayer> top = store->Top(kPlayers + 1);
  ASSERT_EQ(int(top.size()), kPlayers);
  for (const RankedPlayer& player : top) EXPECT_EQ(player.Progress, kBest) << player.Name;
  EXPECT_EQ(store->PlayerCount(), kPlayers) << "the running counts, kept by both servers";
  for (const RankedPlayer& player : store->FindByName("p", kPlayers)) {
    EXPECT_EQ(player.Rank, 1) << player.Name << ": all tied first, nobody counted twice";
  }
}

TEST_F(OnPostgres, ATakeOverIsRefusedAndTheOperatorsToolsAndTheSearchWork) {
  const std::string anna = UserIdOf(20240117, 93015, 4821337);
  const std::string cheat = UserIdOf(20250301, 120000, 1234567);
  const std::string database = DatabaseOf("tools", {anna});
  ASSERT_FALSE(database.empty());
  ScoreServerProcess server;
  ASSERT_TRUE(server.Start({"-P", database}));
  EXPECT_EQ(Exchange(server.Port, Request(anna, "Anna", 40)).substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_EQ(Exchange(server.Port, Request(cheat, "EVE", ScoreProtocol::kMostProgress)).substr(0, 24),
            "HTTP/1.1 400 Bad Request");
  const std::string page = Exchange(server.Port, "GET /scores?name=AN HTTP/1.1\r\n\r\n");
  EXPECT_NE(page.find("<td class=\"rank\">1</td><td class=\"name\">Anna</td>"), std::string::npos)
      << page;
  EXPECT_EQ(page.find("EVE"), std::string::npos);

  std::string error;
  const std::unique_ptr<ScoreStore> store = OpenPostgresStore(database, error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->PlayerCount(), 1);
  const long long now = std::time(nullptr);
  EXPECT_TRUE(store->SetRemoved(anna, true, now));
  EXPECT_FALSE(store->SetRemoved(anna, true, now)) << "already removed";
  EXPECT_EQ(store->PlayerCount(), 0);
  EXPECT_TRUE(store->Top(5).empty());
  EXPECT_TRUE(store->SetRemoved(anna, false, now));
  ASSERT_EQ(store->Actions().size(), 2u);
  EXPECT_EQ(store->Actions()[0].What, "remove");
  EXPECT_EQ(store->FastestRisers(5).at(0).UserId, anna);
}

TEST_F(OnPostgres, ASearchByACommonPrefixFindsItsBestAndARareOneFindsTheLast) {
  std::string error;
  const std::unique_ptr<ScoreStore> store = OpenPostgresStore(TheCluster().Database("many"), error);
  ASSERT_TRUE(store) << error;
  CheckSearchesOverManyNames(*store);
}

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string Status(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

TEST_F(OnPostgres, AfterARestartUnderScoresOnlyEveryScoreSucceedsWithinTwoSeconds) {
  constexpr int kPlayers = 20;
  std::vector<std::string> ids;
  for (int i = 0; i < kPlayers; i++) ids.push_back(UserIdOf(20250101, 110000 + i, 1234567));
  const std::string database = DatabaseOf("restart", ids);
  ASSERT_FALSE(database.empty());
  ScoreServerProcess server;
  ASSERT_TRUE(server.Start({"-P", database, "-r", "0", "-i", "0"}));
  // Every request a score (never a health check) and a new best, so every one writes.
  int sent = 0;
  const auto score = [&] {
    const int n = sent++;
    return Status(Exchange(server.Port, Request(ids[n % kPlayers], "P", 1 + n / kPlayers)));
  };
  ASSERT_EQ(score(), "HTTP/1.1 200 OK");
  ASSERT_TRUE(TheCluster().Halt());
  for (int i = 0; i < 10; i++) {
    const Clock::time_point asked = Clock::now();
    EXPECT_EQ(score(), "HTTP/1.1 503 Service Unavailable") << "the database is down";
    EXPECT_LT(MsSince(asked), 2000);
  }
  ASSERT_TRUE(TheCluster().Resume());
  const Clock::time_point resumed = Clock::now();
  while (MsSince(resumed) < 2000) score();
  for (int i = 0; i < 2 * kPlayers; i++) EXPECT_EQ(score(), "HTTP/1.1 200 OK") << i;
}

TEST_F(OnPostgres, AHeldTableLockNeitherFreezesTheServerNorDelaysItsStop) {
  const std::string anna = UserIdOf(20240117, 93015, 4821337);
  const std::string database = DatabaseOf("locked", {anna});
  ASSERT_FALSE(database.empty());
  ScoreServerProcess server;
  ASSERT_TRUE(server.Start({"-P", database, "-r", "0"}));
  ASSERT_EQ(Status(Exchange(server.Port, Request(anna, "Anna", 1))), "HTTP/1.1 200 OK");

  PGconn* holder = PQconnectdb(database.c_str());
  PQclear(PQexec(holder, "BEGIN"));
  PGresult* locked = PQexec(holder, "LOCK TABLE players");
  ASSERT_EQ(PQresultStatus(locked), PGRES_COMMAND_OK) << PQerrorMessage(holder);
  PQclear(locked);
  // Each answered well inside the client's deadline of five seconds, whatever the answer.
  for (int progress = 2; progress < 6; progress++) {
    Clock::time_point asked = Clock::now();
    const std::string reply = Exchange(server.Port, Request(anna, "Anna", progress));
    EXPECT_LT(MsSince(asked), 2000) << Status(reply);
    EXPECT_EQ(Status(reply), "HTTP/1.1 503 Service Unavailable");
    asked = Clock::now();
    EXPECT_EQ(Status(Exchange(server.Port, "GET /health HTTP/1.1\r\n\r\n")),
              "HTTP/1.1 503 Service Unavailable") << "its writes are failing";
    EXPECT_LT(MsSince(asked), 2000);
  }
  // A score waiting on the lock when the stop comes.
  const int client = ConnectToLoopback(server.Port);
  const std::string request = Request(anna, "Anna", 9);
  send(client, request.data(), request.size(), MSG_NOSIGNAL);
  const Clock::time_point stopped = Clock::now();
  server.Stop(SIGTERM);
  EXPECT_LT(MsSince(stopped), 1000);
  close(client);
  PQclear(PQexec(holder, "ROLLBACK"));
  PQfinish(holder);
}

}  // namespace

#endif
