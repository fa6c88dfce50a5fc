// The score exchange end to end: the plain record, the request escaping, the HTTP client's
// deadline and back-off, the real score server on the loopback interface, scripted servers
// whose replies are short, unframed, split, malformed, binary, endless, megabytes long, silent or
// a byte at a time, and the game's own updates running on while such a server holds an exchange.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "MyGame.h"
#include "ScoreProtocol.h"
#include "TOLVSys.h"
#include "loopback_client.h"
#include "manual_clock.h"
#include "save_format.h"
#include "score_store_seed.h"
#include "screen_driver.h"
#include "temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A listening socket on a free loopback port.
int ListenOnLoopback(int backlog, int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, backlog) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Forks a child that dies with the test and on its own after ten seconds at the latest.
pid_t ForkBoundedChild() {
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    alarm(10);
  }
  return child;
}

void StopChild(pid_t child) {
  if (child <= 0) return;
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// The HTTP client's settings, put back when a test ends.
struct ClientSettings {
  ClientSettings() { Reset(); }
  ~ClientSettings() {
    NETWORK_TIMEOUT = Timeout;
    NETWORK_PORT = Port;
    MyGame::ScoreHost = Host;
    Reset();
  }
  // A short deadline keeps the tests quick, and nothing is left of an earlier exchange.
  static void Reset() {
    NETWORK_TIMEOUT = 1;
    CanConnect = 1;
    ConnectRetry = 0;
    ThisGame.ScoreExchangeRunning = 0;
    ThisGame.QueuedScoreSend = -1;
  }
  const int Timeout = NETWORK_TIMEOUT, Port = NETWORK_PORT;
  const std::string Host = MyGame::ScoreHost;
};

// Time enough for any exchange to end, whatever a test sets the deadline to.
constexpr int kMoreThanAnyDeadlineSeconds = 10;
// Steps of a request in the tests are this far apart, a little like frames.
constexpr useconds_t kStepPauseUs = 1000;
// A one-second deadline gives hundreds of steps at that pace, even on a busy machine far more
// than this; a client that waited on its socket would give one.
constexpr int kManySteps = 10;
// The pacing clock stands still while a request runs, so a server's own pace alone decides how
// it ends. A test that lets the deadline come moves the clock past it after this many steps: a
// request that has not ended by then ends at the deadline, in no time.
constexpr int kStepsBeforeTheDeadline = kManySteps + 5;
enum class Deadline { kNeverComes, kComes };

class ScoreExchange : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    snprintf(Game.BaseDir, sizeof Game.BaseDir, "%s", Dir.Path.c_str());
    Game.GameNum = ScoreProtocol::kGameNumber;
    Game.GameVersion = ScoreProtocol::kGameVersion;
    Game.ScoreTables = 1;
    Game.SetKeyword(ScoreProtocol::kKeyword);
    memset(Game.Settings, 0, sizeof Game.Settings);
    memset(Game.ProgressTable, 0, sizeof Game.ProgressTable);
    memset(Game.OnlineName, 0, sizeof Game.OnlineName);
    memset(Game.OnlineScore, 0, sizeof Game.OnlineScore);
    Game.OnlineScoresLoaded = 0;
    Game.ScoreSecret.clear();
    Game.ScoreSecretOwner.clear();
    Game.ScoreSecretLoaded = 0;
    Game.ScoreSecretPending = 0;
    SetUser(20240117, 93015, 4821337);
    ASys.URLResult.clear();
  }

  void SetUser(int date, int time, int rand) {
    Game.Settings[SaveFormat::kUserDate] = date;
    Game.Settings[SaveFormat::kUserTime] = time;
    Game.Settings[SaveFormat::kUserRand] = rand;
  }

  // Stores a name the way the name entry does: two 6-bit codes per setting.
  void SetName(const std::string& name) {
    for (int i = 0; i < 12; i++) {
      const char c = i < int(name.size()) ? name[i] : ' ';
      const int code = c == ' ' ? 0 : TOLVCore::Int64(c);
      int& packed = Game.Settings[SettingId::kName + i / 2];
      packed = i % 2 == 0 ? (packed & ~63) | code : (packed & 63) | (code << 8);
    }
  }

  // Runs one request to its end a step at a time and returns its reply ("" when skipped);
  // `steps` tells how many steps it took.
  std::string RunRequest(const std::string& host, Deadline deadline = Deadline::kNeverComes,
                         const std::string& path = "Scores.php?x=", const std::string& data = "y") {
    steps = 0;
    std::string reply;
    if (Game.GetURL(host, path, data) == 0) return reply;
    const auto giveUp = Clock::now() + std::chrono::seconds(kMoreThanAnyDeadlineSeconds);
    for (steps = 1; Game.URLStep(reply) == 1 && Clock::now() < giveUp; steps++) {
      usleep(kStepPauseUs);
      PassTheDeadlineAfter(steps, deadline);
    }
    return reply;
  }
  void PassTheDeadlineAfter(int steps, Deadline deadline) {
    if (deadline == Deadline::kComes && steps == kStepsBeforeTheDeadline)
      Pace.Advance(NETWORK_TIMEOUT * 1000);
  }

  // Sends scores to the loopback port, runs the exchange (and any send queued behind it) to its
  // end and returns what was printed.
  std::string Send(int port, Deadline deadline = Deadline::kNeverComes) {
    MyGame::ScoreHost = "127.0.0.1";
    NETWORK_PORT = port;
    testing::internal::CaptureStdout();
    Game.SendScores(0);
    RunExchanges(deadline);
    return testing::internal::GetCapturedStdout();
  }
  void RunExchanges(Deadline deadline = Deadline::kNeverComes) {
    const auto giveUp = Clock::now() + std::chrono::seconds(kMoreThanAnyDeadlineSeconds);
    for (int steps = 1; Game.ScoreExchangeRunning == 1 || Game.QueuedScoreSend >= 0; steps++) {
      if (Clock::now() >= giveUp) break;
      Game.ScoreExchangeStep();
      usleep(kStepPauseUs);
      PassTheDeadlineAfter(steps, deadline);
    }
  }

  std::string Name(int slot) { return std::string(Game.OnlineName[slot], 12); }

  ClientSettings Saved;
  TempFolder Dir;
  MyGame& Game = ThisGame;
  ManualClock Pace;
  int steps = 0;
};

// ---------------------------------------------------------------------------------------------
// The record and its escaping
// ---------------------------------------------------------------------------------------------

TEST_F(ScoreExchange, TheRecordCarriesIdNameNumbersAndProgress) {
  SetName("ANNA");
  Game.StagesCleared() = 37;
  EXPECT_EQ(Game.ScoreRecord(0), Game.UserIdText() + "{ANNA        {0576{0001{0000{37{1{TOLV{");
  // Without a name, and with a second value that is really stored.
  SetName("");
  Game.ProgressTable[25] = 4;
  EXPECT_EQ(Game.ScoreRecord(12), Game.UserIdText() + "{No Name     {0576{0001{0012{37{4{TOLV{");
  // No progress: the second value stays 0.
  Game.StagesCleared() = 0;
  Game.ProgressTable[25] = 0;
  EXPECT_EQ(Game.ScoreRecord(0), Game.UserIdText() + "{No Name     {0576{0001{0000{0{0{TOLV{");
}

TEST(UrlEscaping, AwkwardBytesTravelAsCodes) {
  const struct {
    std::string data, escaped;
  } cases[] = {
      {"a b", "a*!U!*b"},
      {"{}", "*!J!**!K!*"},
      {"[]=_!()*-.;:@~", "[]=_!()*-.;:@~"},
      {"&\\'`\"/>#^<|%?+$,",
       "*!A!**!B!**!C!**!D!**!E!**!F!**!G!**!H!**!I!**!L!**!M!**!P!**!Q!**!R!**!S!**!T!*"},
      {"Caf\xC3\xA9", "Caf"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TOLVCore::EscapeURLData(c.data), c.escaped) << c.data;
}

// ---------------------------------------------------------------------------------------------
// Connection failures and the back-off
// ---------------------------------------------------------------------------------------------

TEST_F(ScoreExchange, AServerThatNeverAcceptsFailsAtTheDeadlineThenThreeRequestsAreSkipped) {
  int port = 0;
  // A backlog of 0 holds one pending connection; with it taken, the next one never completes.
  const int listener = ListenOnLoopback(0, port);
  ASSERT_GE(listener, 0);
  const int filler = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  NETWORK_PORT = port;

  ASys.URLResult = "earlier reply";
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunRequest("127.0.0.1", Deadline::kComes), "earlier reply");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n-=Unable to Connect=-\n");
  // The request lasted until the deadline, and no step waited on the socket.
  EXPECT_EQ(steps, kStepsBeforeTheDeadline + 1);
  EXPECT_EQ(CanConnect, 0);

  for (int skipped = 0; skipped < 3; skipped++) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Game.GetURL("127.0.0.1", "Scores.php?x=", "y"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No Connection \n");
  }
  // The fourth request tries again.
  testing::internal::CaptureStdout();
  RunRequest("127.0.0.1", Deadline::kComes);
  EXPECT_EQ(steps, kStepsBeforeTheDeadline + 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n-=Unable to Connect=-\n");
  close(filler);
  close(listener);
}

TEST_F(ScoreExchange, ARefusedConnectionFailsWithoutWaitingForTheDeadline) {
  int port = 0;
  close(ListenOnLoopback(1, port));
  NETWORK_PORT = port;
  NETWORK_TIMEOUT = kMoreThanAnyDeadlineSeconds;
  testing::internal::CaptureStdout();
  const auto start = Clock::now();
  RunRequest("127.0.0.1");
  EXPECT_LT(SecondsSince(start), kMoreThanAnyDeadlineSeconds / 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n-=Unable to Connect=-\n");
  EXPECT_EQ(CanConnect, 0);
}

TEST_F(ScoreExchange, AnUnresolvableHostFailsQuietlyAndKeepsTheLastReply) {
  ASys.URLResult = "earlier reply";
  testing::internal::CaptureStdout();
  // A name with spaces fails inside the resolver, without asking any name server.
  EXPECT_EQ(RunRequest("no such host"), "earlier reply");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(CanConnect, 0);
}

// A lookup still running at the deadline is given up; the resolver may go on with it, but the
// request has ended, and later requests run as usual.
TEST_F(ScoreExchange, TheDeadlineEndsARequestEvenDuringTheNameLookup) {
  NETWORK_TIMEOUT = 0;
  // Should the lookup be quick enough to finish in the first step, the connection is refused.
  int port = 0;
  close(ListenOnLoopback(1, port));
  NETWORK_PORT = port;
  for (int attempt = 0; attempt < 3; attempt++) {
    CanConnect = 1;
    testing::internal::CaptureStdout();
    RunRequest("localhost");
    EXPECT_EQ(steps, 1) << attempt;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n-=Unable to Connect=-\n") << attempt;
    EXPECT_EQ(CanConnect, 0) << attempt;
  }
}

// ---------------------------------------------------------------------------------------------
// The real score server
// ---------------------------------------------------------------------------------------------

#ifdef PLINTOR_SCORE_SERVER

// The score server started on a free loopback port with its own database.
class RealServer : public ScoreExchange {
protected:
  void SetUp() override {
    ScoreExchange::SetUp();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string database = Dir / "scores.sqlite";
    // The players of these tests have played for a day, so their progress is plausible.
    ASSERT_TRUE(RememberFirstContacts(database, {UserIdOf(20240117, 93015, 4821337),
                                                 UserIdOf(20250101, 120000, 1234567)}));
    Server = ForkBoundedChild();
    if (Server == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      alarm(60);
      execl(PLINTOR_SCORE_SERVER, PLINTOR_SCORE_SERVER, "-p", "0", "-b", "127.0.0.1", "-d",
            database.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    // "listening on 127.0.0.1:PORT" once it is ready.
    std::string line;
    pollfd p = {out[0], POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0 &&
           read(out[0], &c, 1) == 1)
      line += c;
    close(out[0]);
    const size_t colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
      GTEST_SKIP() << "the score server could not listen on the loopback interface: '" << line
                   << "'";
    }
    Port = atoi(line.c_str() + colon + 1);
  }
  void TearDown() override {
    StopChild(Server);
    ScoreExchange::TearDown();
  }

  pid_t Server = -1;
  int Port = 0;
};

TEST_F(RealServer, AnExchangeFillsTheOnlineTable) {
  SetName("ANNA");
  Game.StagesCleared() = 37;
  const std::string log = Send(Port);
  EXPECT_TRUE(log.find("> Sending Highscores\n") != std::string::npos) << log;
  EXPECT_EQ(Game.OnlineScoresLoaded, 1) << log << ASys.URLResult;
  EXPECT_EQ(Name(20), "ANNA        ");
  EXPECT_EQ(Game.OnlineScore[20], 37);
  EXPECT_EQ(Name(21), std::string(12, '\0'));
  EXPECT_EQ(Game.OnlineScore[21], 0);

  // A second player with a name of spaces and more progress goes first.
  SetUser(20250101, 120000, 1234567);
  SetName("Bo B 2-x");
  Game.StagesCleared() = 50;
  Send(Port);
  EXPECT_EQ(Game.OnlineScoresLoaded, 1);
  EXPECT_EQ(Name(20), "Bo B 2-x    ");
  EXPECT_EQ(Game.OnlineScore[20], 50);
  EXPECT_EQ(Name(21), "ANNA        ");
  EXPECT_EQ(Game.OnlineScore[21], 37);
}

// The first name a player enters replaces "No Name" at once; the best progress stays.
// The secret the server hands out is kept in the game's own file, read again on the next start
// and sent from then on, when the server takes that identity's records only with it.
TEST_F(RealServer, TheIdentitysSecretIsKeptInItsOwnFileAndSentFromThen) {
  SetName("ANNA");
  Game.StagesCleared() = 5;
  Send(Port);
  ASSERT_EQ(Game.OnlineScoresLoaded, 1);
  const std::string secret = Game.ScoreSecret;
  ASSERT_EQ(secret.size(), size_t(ScoreProtocol::kSecretLength)) << ASys.URLResult;
  EXPECT_EQ(Game.SecretToSend(), "") << "not on the disk yet: asked for again";
  Game.ScoreSecretBit();
  Game.FileBusy(Game.SecretFileName(), 1);
  EXPECT_EQ(Game.ScoreSecretPending, 0);
  EXPECT_EQ(access((Dir / Game.SecretFileName()).c_str(), F_OK), 0);

  // A new start: the secret comes from the file and goes with the record.
  Game.ScoreSecret.clear();
  Game.ScoreSecretLoaded = 0;
  Game.StagesCleared() = 6;
  Send(Port);
  EXPECT_EQ(Game.OnlineScoresLoaded, 1);
  EXPECT_EQ(Game.ScoreSecret, secret);
  EXPECT_EQ(Game.OnlineScore[20], 6);
  // Now the server has seen it come back, a game without it is refused.
  Game.ScoreSecret = std::string(ScoreProtocol::kSecretLength, 'Q');
  Game.StagesCleared() = 7;
  Send(Port);
  EXPECT_EQ(Game.OnlineScoresLoaded, 0);
  // Another identity on this machine asks for its own.
  SetUser(20250101, 120000, 1234567);
  Send(Port);
  EXPECT_EQ(Game.OnlineScoresLoaded, 1);
  EXPECT_NE(Game.ScoreSecret, secret);
}

TEST_F(RealServer, APlayerKeepsTheBestProgressAndTheLatestName) {
  SetName("");
  Game.StagesCleared() = 12;
  Send(Port);
  SetName("HANNA");
  Game.StagesCleared() = 40;
  Send(Port);
  Game.StagesCleared() = 12;
  Send(Port);
  EXPECT_EQ(Name(20), "HANNA       ");
  EXPECT_EQ(Game.OnlineScore[20], 40);
  EXPECT_EQ(Name(21), std::string(12, '\0'));
}

// Leaving Options twice in a row: the second send waits for the first and carries the new name.
TEST_F(RealServer, ASendAskedForDuringAnExchangeFollowsIt) {
  MyGame::ScoreHost = "127.0.0.1";
  NETWORK_PORT = Port;
  SetName("");
  Game.StagesCleared() = 7;
  testing::internal::CaptureStdout();
  Game.SendScores(0);
  SetName("HANNA");
  Game.SendScores(0);
  EXPECT_EQ(Game.QueuedScoreSend, 0);
  RunExchanges();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Sending Highscores"), log.rfind("Sending Highscores")) << log;
  EXPECT_EQ(Game.OnlineScoresLoaded, 1);
  EXPECT_EQ(Name(20), "HANNA       ");
  EXPECT_EQ(Game.OnlineScore[20], 7);
}

TEST_F(RealServer, MalformedOrForeignRequestsAreRefusedAndStoreNothing) {
  MyGame::ScoreHost = "127.0.0.1";
  NETWORK_PORT = Port;
  SetName("EVE");
  Game.StagesCleared() = 500;
  const std::string good = Game.ScrambleTxt(Game.ScoreRecord(0));
  const struct {
    const char* what;
    std::string path, data;
  } requests[] = {
      {"another game", "Scores.php?Game=0577&Score=", good},
      {"another page", "Other.php?Game=0576&Score=", good},
      {"not scrambled", "Scores.php?Game=0576&Score=", Game.ScoreRecord(0)},
      {"cut short", "Scores.php?Game=0576&Score=", good.substr(0, good.size() / 2)},
      {"empty", "Scores.php?Game=0576&Score=", ""},
      {"another version", "Scores.php?Game=0576&Score=",
       Game.ScrambleTxt(Game.UserIdText() + "{EVE{0576{0002{0000{500{1{TOLV{")},
  };
  for (const auto& r : requests) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunRequest(MyGame::ScoreHost, Deadline::kNeverComes, r.path, r.data), "") << r.what;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(CanConnect, 1) << r.what;
  }
  // Only a good exchange lands in the table.
  SetUser(20250101, 120000, 1234567);
  SetName("ADA");
  Game.StagesCleared() = 3;
  Send(Port);
  EXPECT_EQ(Game.OnlineScoresLoaded, 1);
  EXPECT_EQ(Name(20), "ADA         ");
  EXPECT_EQ(Game.OnlineScore[20], 3);
  EXPECT_EQ(Name(21), std::string(12, '\0'));
}

// Sends raw bytes to the server and returns its status line.
std::string StatusLineFor(int port, const std::string& request) {
  const int fd = ConnectToLoopback(port);
  if (fd < 0) return "no connection";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  shutdown(fd, SHUT_WR);
  std::string reply;
  char chunk[4096];
  ssize_t got = 0;
  while ((got = recv(fd, chunk, sizeof chunk, 0)) > 0) reply.append(chunk, size_t(got));
  close(fd);
  return reply.substr(0, reply.find("\r\n"));
}

TEST_F(RealServer, AnswersEveryOtherRequestWithAnError) {
  const struct {
    const char* what;
    std::string request, status;
  } cases[] = {
      {"another method", "POST /Scores.php?Game=0576&Score=x HTTP/1.1\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed"},
      {"another page", "GET /index.html HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found"},
      {"no record", "GET /Scores.php?Game=0576 HTTP/1.1\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"no request line", "\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"not HTTP", "GET /Scores.php?Game=0576&Score=x FTP/1.0\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {"an endless head", "GET /Scores.php?Game=0576&Score=" + std::string(20000, 'a'),
       "HTTP/1.1 400 Bad Request"},
      {"a head that never ends", "GET /Scores.php HTTP/1.1\r\n", "HTTP/1.1 400 Bad Request"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusLineFor(Port, c.request), c.status) << c.what;
}

#endif

// ---------------------------------------------------------------------------------------------
// Scripted servers: whatever comes back, the client stays bounded and parses only good tables
// ---------------------------------------------------------------------------------------------

struct Script {
  const char* what;
  std::vector<std::string> packets;  // sent with a short pause between them
  size_t floodBytes;  // then this many filler bytes (SIZE_MAX: until the client hangs up)
  int silentSeconds;  // then silence before closing
};

// Serves one connection by the script, in a child process.
pid_t ServeScript(const Script& script, int& port) {
  const int listener = ListenOnLoopback(1, port);
  if (listener < 0) return -1;
  const pid_t child = ForkBoundedChild();
  if (child != 0) {
    close(listener);
    return child;
  }
  const int client = accept(listener, nullptr, nullptr);
  char head[4096];
  recv(client, head, sizeof head, 0);
  for (const std::string& packet : script.packets) {
    send(client, packet.data(), packet.size(), MSG_NOSIGNAL);
    usleep(30000);
  }
  const std::string filler(65536, 'x');
  for (size_t sent = 0; sent < script.floodBytes; sent += filler.size()) {
    if (send(client, filler.data(), filler.size(), MSG_NOSIGNAL) <= 0) break;
  }
  sleep(unsigned(script.silentSeconds));
  _exit(0);
}

const std::string kHead = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
const std::string kTable = "OnlineScores{2{AL{120{0{1{BO{90{0{2{{0{0{3{{0{0{4{{0{0{5{";
const std::string kGoodReply = kHead + "[-\r\nData-]" + kTable + "[-\r\nEnd-]";

// A good reply one byte at a time: it would take about three seconds, longer than the deadline.
std::vector<std::string> ByteAtATime(const std::string& reply) {
  std::vector<std::string> packets;
  for (const char c : reply) packets.emplace_back(1, c);
  return packets;
}

TEST_F(ScoreExchange, GoodTablesAreReadAndBadRepliesLeaveNothing) {
  const struct {
    Script script;
    int loaded;
    const char* first;
    int firstScore;
    bool fails;
  } cases[] = {
      {{"a framed table", {kGoodReply}, 0, 0}, 1, "AL", 120, false},
      {{"markers split between packets",
        {kHead + "[-\r\nDa", "ta-]" + kTable.substr(0, 20), kTable.substr(20) + "[-\r\nE", "nd-]"},
        0,
        0},
       1,
       "AL",
       120,
       false},
      {{"bytes outside text are skipped",
        {kHead + "[-\r\nData-]OnlineScores{2{A\x01L\xFF{1\x02"
                 "20{[-\r\nEnd-]"},
        0,
        0},
       1,
       "AL",
       120,
       false},
      {{"no end marker", {kHead + "[-\r\nData-]OnlineScores{2{CY{55{"}, 0, 0}, 1, "CY", 55, false},
      {{"exactly ten characters", {kHead + "[-\r\nData-]OnlineScor[-\r\nEnd-]"}, 0, 0},
       0,
       "",
       0,
       false},
      {{"no markers", {kHead + kTable}, 0, 0}, 0, "", 0, false},
      {{"another tag", {kHead + "[-\r\nData-]OfflineScores{2{AL{120{[-\r\nEnd-]"}, 0, 0},
       0,
       "",
       0,
       false},
      {{"nothing at all", {}, 0, 0}, 0, "", 0, false},
      // Out of time is a failure, however much of the table has come.
      {{"silence past the deadline", {kHead + "[-\r\nData-]" + kTable}, 0, 3}, 0, "", 0, true},
      {{"a byte at a time past the deadline", ByteAtATime(kGoodReply), 0, 0}, 0, "", 0, true},
  };
  for (const auto& c : cases) {
    memset(Game.OnlineName, 0, sizeof Game.OnlineName);
    memset(Game.OnlineScore, 0, sizeof Game.OnlineScore);
    ASys.URLResult.clear();
    CanConnect = 1;
    int port = 0;
    const pid_t child = ServeScript(c.script, port);
    ASSERT_GT(child, 0);
    Send(port, c.fails ? Deadline::kComes : Deadline::kNeverComes);
    StopChild(child);
    EXPECT_EQ(Game.OnlineScoresLoaded, c.loaded) << c.script.what << ": " << ASys.URLResult;
    EXPECT_STREQ(Game.OnlineName[20], c.first) << c.script.what;
    EXPECT_EQ(Game.OnlineScore[20], c.firstScore) << c.script.what;
    EXPECT_EQ(CanConnect, c.fails ? 0 : 1) << c.script.what;
  }
}

TEST_F(ScoreExchange, HugeAndEndlessRepliesStayBounded) {
  const Script scripts[] = {
      {"megabytes of data", {kHead + "[-\r\nData-]" + kTable}, 8u << 20, 0},
      {"endless data", {kHead + "[-\r\nData-]" + kTable}, SIZE_MAX, 0},
      {"megabytes before any marker", {kHead}, 8u << 20, 0},
  };
  for (const Script& script : scripts) {
    int port = 0;
    const pid_t child = ServeScript(script, port);
    ASSERT_GT(child, 0);
    const auto start = Clock::now();
    // A flood with no end marker ends at the deadline.
    Send(port, Deadline::kComes);
    StopChild(child);
    EXPECT_LT(SecondsSince(start), 2.5) << script.what;
    EXPECT_LE(ASys.URLResult.size(), 65536u) << script.what;
  }
}

// ---------------------------------------------------------------------------------------------
// The game's updates while a server holds an exchange
// ---------------------------------------------------------------------------------------------

class UpdatesDuringAnExchange : public ScreenDriver {
protected:
  // The two places the game exchanges scores: its first title frame and leaving Options.
  enum Trigger { kFirstTitleFrame, kLeavingOptions };

  void Start(Trigger trigger, int port) {
    MyGame::ScoreHost = "127.0.0.1";
    NETWORK_PORT = port;
    if (trigger == kFirstTitleFrame) {
      game.ScoreSyncPending = 0;
      Frame();
    } else {
      game.SubScreen = 1;
      Frame();
      Press(kBackKey);
    }
  }

  // Runs updates, a short pause apart, while the exchange lasts. Returns how many ran; a
  // client that waits on its socket would hold the first one for the whole deadline.
  int UpdatesUntilTheExchangeEnds(Deadline deadline) {
    const auto giveUp = Clock::now() + std::chrono::seconds(kMoreThanAnyDeadlineSeconds);
    int updates = 0;
    while (game.ScoreExchangeRunning == 1 && Clock::now() < giveUp) {
      if (deadline == Deadline::kComes && updates == kStepsBeforeTheDeadline)
        Pace.Advance(NETWORK_TIMEOUT * 1000);
      const auto start = Clock::now();
      Frame();
      Longest = std::max(Longest, SecondsSince(start));
      // The level grid lays itself out by this: it must not change while the exchange runs.
      if (game.ScoreExchangeRunning == 1) {
        EXPECT_EQ(game.OnlineScoresLoaded, 1);
      }
      updates++;
      usleep(2 * kStepPauseUs);
    }
    return updates;
  }

  void SetUp() override {
    ScreenDriver::SetUp();
    ASSERT_FALSE(Dir.Path.empty());
    // Leaving Options saves: the files go to a folder of the test's own.
    snprintf(game.BaseDir, sizeof game.BaseDir, "%s", Dir.Path.c_str());
    game.ScoreTables = 1;
  }

  ClientSettings Saved;
  TempFolder Dir;
  ManualClock Pace;
  double Longest = 0;
};

TEST_F(UpdatesDuringAnExchange, SilentAndTricklingServersHoldNoUpdateAndFailAtTheDeadline) {
  const Script servers[] = {
      {"a silent server", {}, 0, 5},
      {"a server that answers a byte at a time", ByteAtATime(kGoodReply), 0, 0},
  };
  const struct {
    const char* what;
    Trigger trigger;
  } triggers[] = {
      {"the first title frame", kFirstTitleFrame},
      {"leaving Options", kLeavingOptions},
  };
  for (const Script& server : servers) {
    for (const auto& t : triggers) {
      ClientSettings::Reset();
      game.OnlineScoresLoaded = 1;
      ASys.URLResult.clear();
      log.clear();
      Longest = 0;
      int port = 0;
      const pid_t child = ServeScript(server, port);
      ASSERT_GT(child, 0);
      Start(t.trigger, port);
      EXPECT_NE(log.find("Sending Highscores"), std::string::npos) << t.what;
      const int updates = UpdatesUntilTheExchangeEnds(Deadline::kComes);
      StopChild(child);
      printf("%s, %s: %d updates during the exchange, the longest %.2f ms\n", server.what, t.what,
             updates, Longest * 1000);
      // Every update until the deadline; a blocking client manages none.
      EXPECT_GT(updates, kManySteps) << server.what << ", " << t.what;
      EXPECT_EQ(game.ScoreExchangeRunning, 0) << server.what << ", " << t.what;
      EXPECT_EQ(game.OnlineScoresLoaded, 0) << server.what << ", " << t.what;
      EXPECT_EQ(CanConnect, 0) << server.what << ", " << t.what;
      // The back-off has started: the next exchange does not touch the network.
      testing::internal::CaptureStdout();
      game.SendScores(0);
      EXPECT_NE(testing::internal::GetCapturedStdout().find("No Connection "), std::string::npos);
      EXPECT_EQ(game.ScoreExchangeRunning, 0);
    }
  }
}

TEST_F(UpdatesDuringAnExchange, AGoodServerFillsTheTableWhileUpdatesRun) {
  int port = 0;
  const pid_t child = ServeScript({"a good server", {kGoodReply}, 0, 0}, port);
  ASSERT_GT(child, 0);
  game.OnlineScoresLoaded = 1;
  memset(game.OnlineName, 0, sizeof game.OnlineName);
  Start(kFirstTitleFrame, port);
  UpdatesUntilTheExchangeEnds(Deadline::kNeverComes);
  StopChild(child);
  EXPECT_EQ(game.ScoreExchangeRunning, 0);
  EXPECT_EQ(game.OnlineScoresLoaded, 1);
  EXPECT_STREQ(game.OnlineName[20], "AL");
  EXPECT_EQ(game.OnlineScore[20], 120);
  EXPECT_EQ(CanConnect, 1);
}

}  // namespace
