// The score server under hostile and unlucky conditions, on the loopback interface: slow and
// silent clients, more clients than it keeps, records the game could never send, and a kill -9
// the moment after a score was confirmed.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "MyGame.h"
#include "ScoreProtocol.h"
#include "WebWire.h"
#include "loopback_client.h"
#include "save_format.h"
#include "temp_folder.h"

#ifdef PLINTOR_SCORE_SERVER

namespace {

using Clock = std::chrono::steady_clock;

// Nothing here waits longer than this for the server, so a hung server fails a test instead of
// hanging it.
constexpr int kPatienceMs = 10000;

const std::string kOk = "HTTP/1.1 200 OK";
const std::string kBad = "HTTP/1.1 400 Bad Request";

std::string StatusLine(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

// Everything the server sends until it closes, or until the patience runs out.
std::string ReadToEnd(int fd, int patienceMs = kPatienceMs) {
  std::string reply;
  const auto giveUp = Clock::now() + std::chrono::milliseconds(patienceMs);
  char chunk[4096];
  while (Clock::now() < giveUp) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    reply.append(chunk, size_t(got));
  }
  return reply;
}

// True when the server has closed the connection (or sent it something) already.
bool ServerSpoke(int fd) {
  pollfd p = {fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

std::string Exchange(int port, const std::string& request) {
  const int fd = ConnectToLoopback(port);
  if (fd < 0) return "no connection";
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  const std::string reply = ReadToEnd(fd);
  close(fd);
  return reply;
}

// The real server as a child process on a free loopback port, over a database that outlives it.
class ScoreServer : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(Dir.Path.empty());
    Game.GameNum = ScoreProtocol::kGameNumber;
    Game.GameVersion = ScoreProtocol::kGameVersion;
    Game.ScoreTables = ScoreProtocol::kScoreTables;
    Game.SetKeyword(ScoreProtocol::kKeyword);
    memset(Game.Settings, 0, sizeof Game.Settings);
    memset(Game.ProgressTable, 0, sizeof Game.ProgressTable);
  }
  void TearDown() override { Stop(SIGKILL); }

  void Start(std::vector<std::string> flags = {}) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    std::vector<std::string> args = {PLINTOR_SCORE_SERVER, "-p", "0", "-b", "127.0.0.1",
                                     "-d", Dir / "scores.sqlite"};
    args.insert(args.end(), flags.begin(), flags.end());
    Server = fork();
    if (Server == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      alarm(60);
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    std::string line;
    pollfd p = {out[0], POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && poll(&p, 1, kPatienceMs) > 0 &&
           read(out[0], &c, 1) == 1)
      line += c;
    close(out[0]);
    const size_t colon = line.rfind(':');
    ASSERT_TRUE(line.rfind("listening on ", 0) == 0 && colon != std::string::npos) << line;
    Port = atoi(line.c_str() + colon + 1);
  }

  void Stop(int signal) {
    if (Server <= 0) return;
    kill(Server, signal);
    waitpid(Server, nullptr, 0);
    Server = -1;
  }

  void SetPlayer(int date, int time, int rand, const std::string& name) {
    Game.Settings[SaveFormat::kUserDate] = date;
    Game.Settings[SaveFormat::kUserTime] = time;
    Game.Settings[SaveFormat::kUserRand] = rand;
    for (int i = 0; i < ScoreProtocol::kNameLength; i++) {
      const char c = i < int(name.size()) ? name[i] : ' ';
      Game.SetNameCode(i, c == ' ' ? 0 : TOLVCore::Int64(c));
    }
  }

  // The request the game sends for a plain record.
  std::string Request(const std::string& plain) {
    return "GET /Scores.php?Game=0576&Score=" + TOLVCore::EscapeURLData(Game.ScrambleTxt(plain)) +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  }

  // Submits the game's own record for this player and progress; returns the reply.
  std::string Submit(int progress) {
    Game.StagesCleared() = progress;
    return Exchange(Port, Request(Game.ScoreRecord(0)));
  }

  TempFolder Dir;
  MyGame& Game = ThisGame;
  pid_t Server = -1;
  int Port = 0;
};

// ---------------------------------------------------------------------------------------------
// Slow clients and the bound on open connections
// ---------------------------------------------------------------------------------------------

TEST_F(ScoreServer, SilentAndTricklingClientsNeitherDelayAGoodRequestNorOutliveTheirDeadline) {
  const int deadlineSeconds = 4;
  Start({"-t", std::to_string(deadlineSeconds)});
  const std::string partial = "GET /Scores.php?Game=0576&Score=abc";
  std::vector<int> silent, trickling;
  for (int i = 0; i < 40; i++) {
    silent.push_back(ConnectToLoopback(Port));
    trickling.push_back(ConnectToLoopback(Port));
    ASSERT_GE(silent.back(), 0);
    ASSERT_GE(trickling.back(), 0);
  }
  const auto opened = Clock::now();
  for (int fd : trickling) send(fd, partial.data(), 1, MSG_NOSIGNAL);

  SetPlayer(20240117, 93015, 4821337, "ANNA");
  const std::string reply = Submit(37);
  EXPECT_EQ(StatusLine(reply), kOk);
  EXPECT_NE(reply.find("ANNA        {37{"), std::string::npos) << reply;
  // Served while every slow client was still being waited for, not after they were dropped.
  for (size_t i = 0; i < silent.size(); i++) {
    EXPECT_FALSE(ServerSpoke(silent[i])) << i;
    EXPECT_FALSE(ServerSpoke(trickling[i])) << i;
  }

  // A byte every quarter second does not keep a client past its deadline.
  size_t sent = 1;
  while (Clock::now() - opened < std::chrono::seconds(deadlineSeconds + 3)) {
    for (int fd : trickling) send(fd, partial.data() + sent % partial.size(), 1, MSG_NOSIGNAL);
    sent++;
    usleep(250000);
  }
  for (size_t i = 0; i < silent.size(); i++) {
    EXPECT_EQ(StatusLine(ReadToEnd(silent[i], 1000)), "HTTP/1.1 408 Request Timeout") << i;
    EXPECT_EQ(StatusLine(ReadToEnd(trickling[i], 1000)), "HTTP/1.1 408 Request Timeout") << i;
    close(silent[i]);
    close(trickling[i]);
  }
}

TEST_F(ScoreServer, PastTheBoundTheLongestIdleClientGoesFirst) {
  Start({"-c", "4", "-t", "60"});
  std::vector<int> clients;
  for (int i = 0; i < 4; i++) {
    clients.push_back(ConnectToLoopback(Port));
    ASSERT_GE(clients.back(), 0);
    usleep(100000);
  }
  // The first one to connect shows signs of life, so the second is now the idlest. The pauses
  // keep the server from seeing all of this in one turn, even on a busy machine.
  send(clients[0], "G", 1, MSG_NOSIGNAL);
  usleep(500000);

  SetPlayer(20240117, 93015, 4821337, "ANNA");
  EXPECT_EQ(StatusLine(Submit(12)), kOk);
  EXPECT_EQ(StatusLine(ReadToEnd(clients[1])), "HTTP/1.1 503 Service Unavailable");
  for (int i : {0, 2, 3}) EXPECT_FALSE(ServerSpoke(clients[i])) << i;
  for (int fd : clients) close(fd);
}

// ---------------------------------------------------------------------------------------------
// Records the game could never send
// ---------------------------------------------------------------------------------------------

TEST_F(ScoreServer, TheBoundIsTheProgressOfEveryLevelOnTheGridSolved) {
  for (int column = 1; column <= 12; column++) {
    for (int row = 1; row <= 12; row++) {
      const int level = TOLVCore::SpiralAt(column, row, 12, 12);
      if (level > 0) Game.Record(level).Progress = MyGame::kLevelComplete;
    }
  }
  Game.LoadMenu();
  EXPECT_EQ(Game.StagesCleared(), ScoreProtocol::kMostProgress);
}

TEST_F(ScoreServer, ForgedRecordsAreRefusedLikeAnyBadRequestAndStoreNothing) {
  Start();
  SetPlayer(20240117, 93015, 4821337, "EVE");
  const std::string id = Game.UserIdText();
  const std::string most = std::to_string(ScoreProtocol::kMostProgress);
  const std::string beyond = std::to_string(ScoreProtocol::kMostProgress + 1);
  // Everything up to the score table, as the game writes it for EVE.
  const std::string eve = id + "{EVE         {0576{0001{0000{";
  const std::string tail = "TOLV{";
  const struct {
    const char* what;
    std::string plain;
  } forged[] = {
      {"progress beyond every level solved", eve + beyond + "{1{" + tail},
      {"progress of a billion", eve + "999999999{1{" + tail},
      {"negative progress", eve + "-5{1{" + tail},
      {"a second value the game never sends", eve + "40{7{" + tail},
      {"no second value with progress", eve + "40{0{" + tail},
      {"a second value without progress", eve + "0{1{" + tail},
      {"two score tables", eve + "40{1{40{1{" + tail},
      {"no score table", eve + tail},
      {"a short name", id + "{EVE{0576{0001{0000{40{1{" + tail},
      {"a long name", id + "{EVE          X{0576{0001{0000{40{1{" + tail},
      {"a name of spaces", id + "{            {0576{0001{0000{40{1{" + tail},
      {"a name with SQL", id + "{E';DROP TABL{0576{0001{0000{40{1{" + tail},
      {"a small-letter user ID", "abcdef{EVE         {0576{0001{0000{40{1{" + tail},
      {"a user ID too long", std::string(19, 'A') + "{EVE         {0576{0001{0000{40{1{" + tail},
      {"a negative argument", id + "{EVE         {0576{0001{-001{40{1{" + tail},
      {"an argument of five digits", id + "{EVE         {0576{0001{10000{40{1{" + tail},
  };
  for (const auto& f : forged) {
    const std::string reply = Exchange(Port, Request(f.plain));
    EXPECT_EQ(StatusLine(reply), kBad) << f.what;
    EXPECT_EQ(reply.find(WebWire::kDataMarker), std::string::npos) << f.what;
  }
  // The edges of what the game sends are taken, and nothing forged got in.
  SetPlayer(20250101, 120000, 1234567, "ADA");
  EXPECT_EQ(StatusLine(Submit(0)), kOk);
  SetPlayer(20250102, 120000, 1234567, "BEA");
  const std::string reply = Submit(ScoreProtocol::kMostProgress);
  EXPECT_EQ(StatusLine(reply), kOk);
  EXPECT_NE(reply.find("OnlineScores{2{BEA         {" + most + "{1{1{ADA         {0{0{2{"),
            std::string::npos)
      << reply;
}

// ---------------------------------------------------------------------------------------------
// Durability
// ---------------------------------------------------------------------------------------------

TEST_F(ScoreServer, AConfirmedScoreSurvivesAKillTheMomentAfter) {
  const struct {
    int date;
    const char* name;
    int progress;
  } players[] = {{20240101, "ANNA", 40}, {20240202, "BO", 90}, {20240303, "CY", 7}};
  for (const auto& p : players) {
    Start();
    SetPlayer(p.date, 100000, 5555, p.name);
    const std::string reply = Submit(p.progress);
    Stop(SIGKILL);
    ASSERT_EQ(StatusLine(reply), kOk) << p.name;
  }
  Start();
  SetPlayer(20240404, 100000, 5555, "DEE");
  const std::string reply = Submit(1);
  EXPECT_NE(reply.find("OnlineScores{4{BO          {90{1{1{ANNA        {40{1{2{"
                       "CY          {7{1{3{DEE         {1{1{4{"),
            std::string::npos)
      << reply;
}

}  // namespace

#endif
