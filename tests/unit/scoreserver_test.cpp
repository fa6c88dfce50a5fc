// The score server under hostile and unlucky conditions, on the loopback interface: slow and
// silent clients, more clients than it keeps, records the game could never send, claims faster
// than play, scripts making identities, a full disk, no descriptor to spare, and a kill -9 the
// moment after a score was confirmed. The claim rules are also judged directly, at chosen times.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "MyGame.h"
#include "PlayPace.h"
#include "ScoreProtocol.h"
#include "TOLVSys.h"
#include "WebWire.h"
#include "address_limits.h"
#include "claim_rules.h"
#include "identity.h"
#include "loopback_client.h"
#include "play_bound.h"
#include "layout.h"
#include "position.h"
#include "save_format.h"
#include "score_page.h"
#include "score_server_process.h"
#include "score_store_seed.h"
#include "stage_figures.h"
#include "stages/stage_certificates.h"
#include "stages/stage_table.h"
#include "temp_folder.h"

#ifdef PLINTOR_SCORE_SERVER

namespace {

using Clock = std::chrono::steady_clock;

// Nothing here waits longer than this for the server, so a hung server fails a test instead of
// hanging it.
constexpr int kPatienceMs = 10000;

const std::string kOk = "HTTP/1.1 200 OK";
const std::string kBad = "HTTP/1.1 400 Bad Request";
const std::string kUnavailable = "HTTP/1.1 503 Service Unavailable";
const std::string kTooMany = "HTTP/1.1 429 Too Many Requests";

// The players who have contacted the servers of these tests, as (date, time, rand).
struct Player {
  int Date, Time, Rand;
  const char* Name;
  std::string Id() const { return UserIdOf(Date, Time, Rand); }
};
const Player kAnna = {20240117, 93015, 4821337, "ANNA"};
const Player kAda = {20250101, 120000, 1234567, "ADA"};
const Player kBea = {20250102, 120000, 1234567, "BEA"};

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

  std::string Database() const { return Dir / "scores.sqlite"; }

  // These players have played for a day already, so any progress of theirs is plausible.
  void Backdate(const std::vector<Player>& players) {
    std::vector<std::string> ids;
    for (const Player& p : players) ids.push_back(p.Id());
    ASSERT_TRUE(RememberFirstContacts(Database(), ids));
  }

  // `descriptors`: the server's limit on open files (0: as the test's).
  void Start(std::vector<std::string> flags = {}, rlim_t descriptors = 0) {
    flags.insert(flags.begin(), {"-d", Database()});
    ASSERT_TRUE(Process.Start(flags, kPatienceMs, descriptors)) << "the server did not come up listening";
    Port = Process.Port;
  }

  void Stop(int signal) { Process.Stop(signal); }

  void SetPlayer(const Player& p) { SetPlayer(p.Date, p.Time, p.Rand, p.Name); }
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

  // The same, carrying this secret (empty: asking for one).
  std::string SubmitWithSecret(int progress, const std::string& secret) {
    Game.StagesCleared() = progress;
    std::string request = Request(Game.ScoreRecord(0));
    request.insert(request.find("&Score="), "&Key=" + secret);
    return Exchange(Port, request);
  }

  TempFolder Dir;
  MyGame& Game = ThisGame;
  ScoreServerProcess Process;
  int Port = 0;
};

// ---------------------------------------------------------------------------------------------
// Slow clients and the bound on open connections
// ---------------------------------------------------------------------------------------------

TEST_F(ScoreServer, SilentAndTricklingClientsNeitherDelayAGoodRequestNorOutliveTheirDeadline) {
  const int deadlineSeconds = 4;
  Backdate({kAnna});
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

  SetPlayer(kAnna);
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
  Backdate({kAnna});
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

  SetPlayer(kAnna);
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
  Backdate({kBea});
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
  SetPlayer(kAda);
  EXPECT_EQ(StatusLine(Submit(0)), kOk);
  SetPlayer(kBea);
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
  std::vector<Player> known = {{20240404, 100000, 5555, "DEE"}};
  for (const auto& p : players) known.push_back({p.date, 100000, 5555, p.name});
  Backdate(known);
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

// ---------------------------------------------------------------------------------------------
// Identities a game can make
// ---------------------------------------------------------------------------------------------

// The code drops its spaces, so some near misses (a day too far ahead, say) read as another
// plausible identity and pass; the cases here have no such reading.
TEST(GameIdentity, OnlyIdentitiesAGameCanHaveMadeByNowAreTaken) {
  // 2026-12-13 12:00 UTC.
  const long long now = 1797163200;
  const struct {
    const char* what;
    std::string id;
    bool made;
  } cases[] = {
      {"made a year ago", UserIdOf(20251213, 93015, 4821337), true},
      {"made today, late at night far to the east", UserIdOf(20261214, 80000, 1000), true},
      {"made at midnight, the smallest random part", UserIdOf(20240101, 0, 1000), true},
      {"the largest random part", UserIdOf(20240229, 235959, 9999999), true},
      {"one letter", "A", false},
      {"empty", "", false},
      {"dated 2099", UserIdOf(20990101, 120000, 1234567), false},
      {"dated a year ahead", UserIdOf(20271213, 120000, 1234567), false},
      {"a clock never set, at 1970", UserIdOf(19700101, 10, 1234567), true},
      {"the 30th of February", UserIdOf(20250230, 120000, 1234567), false},
      {"a time of 25 o'clock", UserIdOf(20240117, 250000, 1234567), false},
      {"a random part past the draw's", UserIdOf(20240117, 93015, 10000999), false},
      {"dated a week ahead", UserIdOf(20261220, 120000, 1234567), false},
      {"small letters", "abcdefghij", false},
      {"too long", UserIdOf(20240117, 93015, 4821337) + "AAAAAAA", false},
  };
  for (const auto& c : cases) {
    IdentityStamp stamp;
    EXPECT_EQ(IsGameIdentity(c.id, now, stamp), c.made) << c.what << ": " << c.id;
  }
}

// Identities made by the game's own code: every second of a day on dates that code differently,
// and every day from 1970 on at times that do. Each is taken, and when the server says it knows
// the second an identity was made, that is the second it was made. (The date and the time are
// read apart, so these cover every second of every year without reading each one.)
TEST(GameIdentity, EveryMadeIdentityIsTakenAndAKnownSecondIsTheTrueOne) {
  const long long now = 1797163200;  // 2026-12-13 12:00 UTC
  MyGame& game = ThisGame;
  constexpr int kRand = 4821337;
  int made = 0, taken = 0, known = 0;
  const auto check = [&](int date, int time) {
    game.Settings[SaveFormat::kUserDate] = date;
    game.Settings[SaveFormat::kUserTime] = time;
    game.Settings[SaveFormat::kUserRand] = kRand;
    IdentityStamp stamp;
    made++;
    if (!IsGameIdentity(game.UserIdText(), now, stamp)) return;
    taken++;
    if (!stamp.Exact) return;
    known++;
    EXPECT_TRUE(stamp.Date == date && stamp.Time == time)
        << date << " " << time << " read as " << stamp.Date << " " << stamp.Time;
  };
  for (int date : {20250101, 20261213, 20240229}) {
    for (int hour = 0; hour < 24; hour++) {
      for (int minute = 0; minute < 60; minute++) {
        for (int second = 0; second < 60; second++) {
          check(date, hour * 10000 + minute * 100 + second);
        }
      }
    }
  }
  const time_t first = 0, last = now;
  for (time_t day = first; day <= last; day += 24 * 60 * 60) {
    tm parts{};
    gmtime_r(&day, &parts);
    const int date = (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
    for (int time : {0, 95959, 123456, 235959}) check(date, time);
  }
  EXPECT_EQ(taken, made);
  EXPECT_GT(known, 0);
}

// ---------------------------------------------------------------------------------------------
// Progress only as fast as play
// ---------------------------------------------------------------------------------------------

// The reference: the stage's pushes and steps as the stage figures measure its certificate.
long long CertificateCost(int stage, const std::string& steps) {
  Rules::Stage board;
  EXPECT_TRUE(Rules::DecodeStage(kStageTable[stage].Layout, board, nullptr));
  const Rules::SolutionFigures figures = Rules::MeasureSolution(board, steps);
  EXPECT_TRUE(figures.Replays) << stage;
  return figures.Pushes * PlayBound::kPushMs +
         (figures.Steps - figures.Pushes) * PlayBound::StepMs();
}

std::map<int, std::string> Certificates() {
  std::map<int, std::string> certificates;
  std::istringstream lines(kStageCertificates);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int stage = -1;
    std::string steps;
    if (fields >> stage >> steps) certificates[stage] = steps;
  }
  return certificates;
}

TEST(PlayBound, EachStageCostsItsPushesAsKeyPressesAndItsWalkAtTheGamesPace) {
  EXPECT_EQ(PlayBound::StepMs(), 16) << "at the Instant move speed a step takes one update of 16 ms";
  std::map<int, std::string> certificates = Certificates();
  const long long first = CertificateCost(0, certificates[0]);
  const long long second = CertificateCost(1, certificates[1]);
  PlayBound bound;
  // A stage off the grid does not count, nor steps that do not solve their stage.
  ASSERT_TRUE(bound.Read("0 " + certificates[0] + "\n1 " + certificates[1] + "\n2 UUUU\n3 XYZ\n" +
                         std::to_string(ScoreProtocol::kGridStages) + " R\n"));
  // The other grid stages have no certificate here: as far as the bound knows they are free.
  const int free = ScoreProtocol::kGridStages - 2;
  EXPECT_EQ(bound.LeastMs(free), 0);
  EXPECT_EQ(bound.LeastMs(free + 1), std::min(first, second));
  EXPECT_EQ(bound.LeastMs(free + 2), first + second);
  EXPECT_EQ(bound.LeastMs(ScoreProtocol::kGridStages + 5), first + second);
  EXPECT_FALSE(bound.Read("")) << "no certificates, no bound";

  // The built-in set: every grid stage solved takes at least ten minutes.
  ASSERT_TRUE(bound.Read(kStageCertificates));
  long long all = 0;
  for (int stage = 0; stage < ScoreProtocol::kGridStages; stage++) {
    all += CertificateCost(stage, certificates[stage]);
  }
  EXPECT_EQ(bound.LeastMs(ScoreProtocol::kGridStages), all);
  EXPECT_GE(all, 10 * 60 * 1000);
  std::cout << "[ figures  ] every grid stage: at least " << all / 1000
            << " s; the first 40 at least " << bound.LeastMs(40) / 1000.0 << " s\n";
}

// Judging claims at chosen times: what is remembered, what is stored.
TEST(ClaimRules, ProgressRisesNoFasterThanPlayAndNamesChangeOnlyNowAndThen) {
  const long long now = 1797163200;
  ClaimRules rules;
  ASSERT_TRUE(rules.Bound.Read(kStageCertificates));
  // The most stages a flawless player can claim ten seconds after the first contact, with the
  // second given back for the whole-second stamps; one more is too many.
  constexpr long long kTenSeconds = 10;
  int mostStages = 0;
  while (rules.Bound.LeastMs(mostStages + 1) <= (kTenSeconds + 1) * 1000) mostStages++;
  ASSERT_GT(mostStages, 0);
  ASSERT_LT(mostStages, ScoreProtocol::kMostProgress);
  const std::string id = UserIdOf(20261201, 101010, 2345678);
  const auto known = [&](long long seenAgo, int progress, const char* name, long long renamedAgo,
                         bool nameTaken = false) {
    KnownPlayer k;
    k.NameTaken = nameTaken;
    k.Contacted = true;
    k.FirstSeen = now - seenAgo;
    k.Listed = progress >= 0;
    k.Progress = progress < 0 ? 0 : progress;
    k.Name = name;
    k.Renamed = now - renamedAgo;
    return k;
  };
  const KnownPlayer fresh;
  KnownPlayer freshNameTaken;
  freshNameTaken.NameTaken = true;
  KnownPlayer removed = known(kLongAgoSeconds, 40, "EVE         ", kLongAgoSeconds);
  removed.Removed = true;
  const struct {
    const char* what;
    std::string id;
    KnownPlayer before;
    int progress;
    const char* name;
    bool remember, accept;
    bool keepName = false;
  } cases[] = {
      {"a new player at the first title frame", id, fresh, 0, "No Name     ", true, true},
      {"a new identity claiming every stage", id, fresh, ScoreProtocol::kMostProgress,
       "EVE         ", true, false},
      {"a new identity claiming ten stages at once", id, fresh, 10, "EVE         ", true, false},
      {"an identity no game makes", "A", fresh, 0, "EVE         ", false, false},
      {"the stages ten seconds allow", id, known(kTenSeconds, 0, "ANNA        ", 0), mostStages,
       "ANNA        ", false, true},
      {"one stage more than ten seconds allow", id, known(kTenSeconds, 0, "ANNA        ", 0),
       mostStages + 1, "ANNA        ", false, false},
      {"less than the best is taken and changes nothing",
       id, known(60, 40, "ANNA        ", 60), 30, "ANNA        ", false, true},
      {"a removed player", id, removed, 40, "EVE         ", false, false},
      {"a first name at once", id, known(5, 0, "No Name     ", 5), 0, "ANNA        ", false, true},
      {"a second name a minute later waits", id, known(600, 8, "ANNA        ", 60), 8,
       "HANNA       ", false, true, true},
      {"a typo fixed seconds later keeps the progress it brings", id,
       known(kLongAgoSeconds, 8, "ANN         ", 5), 9, "ANNE        ", false, true, true},
      {"a new name an hour later", id, known(kLongAgoSeconds, 8, "ANNA        ", 3600), 8,
       "HANNA       ", false, true},
      {"a new identity with a shown player's name", id, freshNameTaken, 0, "ANNA        ", true, true,
       true},
      {"a listed player taking another's name", id,
       known(kLongAgoSeconds, 8, "BEA         ", kLongAgoSeconds, true), 9, "ANNA        ", false,
       true, true},
      {"a new name with less progress waits", id, known(kLongAgoSeconds, 8, "ANNA        ", 3600),
       2, "MALLORY     ", false, true, true},
  };
  for (const auto& c : cases) {
    AddressLimits limits{AddressLimitSettings()};
    Submission submission;
    submission.Record.UserId = c.id;
    submission.Record.Name = c.name;
    submission.Record.Tables = {{c.progress, c.progress > 0 ? 1 : 0}};
    submission.Address = "192.0.2.1";
    const Judgement verdict = JudgeClaim(submission, c.before, now, rules, limits);
    EXPECT_EQ(verdict.Remember, c.remember) << c.what;
    EXPECT_EQ(verdict.Accept, c.accept) << c.what;
    EXPECT_EQ(verdict.KeepName, c.keepName) << c.what;
  }
}

// Level 1 played through the game's own play turn from the moment of the first contact, every
// stage by its certificate without a wasted step, and the claim sent the moment the level is done:
// the server must take it at every move speed, the Instant one (a step an update) included.
class FlawlessLevelOne : public ::testing::TestWithParam<int> {};

// Which steps of a stage's certificate push, by the rules' own replay.
std::vector<bool> PushSteps(int stage, const std::string& steps) {
  Rules::Stage board;
  Rules::DecodeStage(kStageTable[stage].Layout, board, nullptr);
  Rules::Position position = Rules::StartPosition(board);
  std::vector<bool> pushes;
  for (char letter : steps) {
    const Rules::Turn turn = Rules::Play(position, Rules::StepDir(letter));
    pushes.push_back(turn.Pushed);
    position = turn.After;
  }
  return pushes;
}

TEST_P(FlawlessLevelOne, IsNeverRefused) {
  MyGame& game = ThisGame;
  game.MoveSpeed = GetParam();
  std::map<int, std::string> certificates = Certificates();
  TempFolder dir;
  snprintf(game.BaseDir, sizeof game.BaseDir, "%s", dir.Path.c_str());
  game.GameNum = MyGame::kGameNumber;
  ASys.ReadDevices = [](TOLVSys::DeviceState&) {};
  ASys.Devices = {};
  ASys.Devices.Focused = 1;
  ASys.Devices.WindowW = 800;
  ASys.Devices.WindowH = 600;
  constexpr int kDirKeys[4] = {265, 262, 264, 263};  // up, right, down, left
  for (int d = 0; d < 4; d++) game.SetKey(d, kDirKeys[d]);
  game.ScreenW = 800;
  game.ScreenH = 600;
  memset(game.ProgressTable, 0, sizeof game.ProgressTable);
  game.CurrentLevel = 1;
  game.GameMode = 11;
  game.LoadGame();
  ASSERT_EQ(game.GameMode, 10);
  game.LockKeys();

  long long updates = 0;
  int stage = game.StageIndex;
  size_t next = 0;
  const std::string letters = "URDL";
  // A person presses a key for each push, no faster than the bound's rate of presses; walking
  // goes at the move speed's pace.
  const long long pressUpdates =
      (PlayBound::kPushMs + PlayPace::kUpdateMs - 1) / PlayPace::kUpdateMs;
  long long lastPush = -pressUpdates;
  std::vector<bool> pushes;
  while (game.Record(1).Progress < MyGame::kLevelComplete && updates < 100000) {
    if (game.StageIndex != stage || pushes.empty()) {
      stage = game.StageIndex;
      next = 0;
      pushes = PushSteps(stage, certificates[stage]);
    }
    const std::string& steps = certificates[stage];
    memset(ASys.Devices.Keys, 0, sizeof ASys.Devices.Keys);
    const bool waiting = next < steps.size() && pushes[next] && updates - lastPush < pressUpdates;
    if (next < steps.size() && !waiting) ASys.Devices.Keys[kDirKeys[letters.find(steps[next])]] = 1;
    const float x = game.PlayerX, y = game.PlayerY;
    const bool resting = game.PlayerAtRest();
    game.FrameScale = MyGame::FrameScaleFor(PlayPace::kUpdateMs);
    game.AnyPointerDown = game.mdall();
    game.PollInput(0);
    ASys.DrawTo = 0;
    game.DoGame();
    updates++;
    // A step began: from rest, or in the update that ended the one before. At the Instant speed
    // a step starts and ends in one update, so a new cell is the only sign.
    const bool moved = game.PlayerX != x || game.PlayerY != y;
    const bool began = game.InstantMoves() ? moved : !game.PlayerAtRest() && (resting || moved);
    if (began && pushes[next]) lastPush = updates - 1;
    if (began) next++;
  }
  ASSERT_EQ(game.Record(1).Progress, MyGame::kLevelComplete) << "level 1 was not finished";
  ClaimRules rules;
  ASSERT_TRUE(rules.Bound.Read(kStageCertificates));
  const long long playedMs = updates * PlayPace::kUpdateMs;
  std::cout << "[ figures  ] level 1 played at " << MyGame::SpeedName(GetParam()) << " speed in "
            << playedMs << " ms; the bound asks " << rules.Bound.LeastMs(4) << " ms\n";
  game.MoveSpeed = MyGame::kSpeedNormal;
  // The server stamps in whole seconds: the claim may look up to a second younger.
  EXPECT_TRUE(rules.Bound.Allows(4, playedMs / 1000)) << playedMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(EveryMoveSpeed, FlawlessLevelOne,
                         ::testing::Values(MyGame::kSpeedNormal, MyGame::kSpeedFast, MyGame::kSpeedInstant));

// ---------------------------------------------------------------------------------------------
// Limits per address
// ---------------------------------------------------------------------------------------------

TEST(AddressLimits, WindowsSlideAndEachAddressHasItsOwn) {
  AddressLimitSettings settings;
  settings.RequestsPerWindow = 3;
  settings.RequestWindowSeconds = 60;
  settings.NewIdentitiesPerWindow = 2;
  settings.NewIdentityWindowSeconds = 3600;
  AddressLimits limits(settings);
  const std::string home = "192.0.2.1", away = "192.0.2.2";
  EXPECT_TRUE(limits.TakeRequest(home, 0));
  EXPECT_TRUE(limits.TakeRequest(home, 10));
  EXPECT_TRUE(limits.TakeRequest(home, 20));
  EXPECT_FALSE(limits.TakeRequest(home, 30)) << "a fourth within a minute";
  EXPECT_TRUE(limits.TakeRequest(away, 30)) << "another address";
  EXPECT_TRUE(limits.TakeRequest(home, 61)) << "the first has left the window";
  EXPECT_FALSE(limits.TakeRequest(home, 62));

  EXPECT_TRUE(limits.TakeNewIdentity(home, 20241201120000, 0));
  EXPECT_FALSE(limits.TakeNewIdentity(home, 20241201120000, 1)) << "made in the same second";
  EXPECT_TRUE(limits.TakeNewIdentity(home, 20241201120001, 2));
  EXPECT_FALSE(limits.TakeNewIdentity(home, 20241201120002, 3)) << "a third within the hour";
  EXPECT_TRUE(limits.TakeNewIdentity(away, 20241201120002, 3));
  EXPECT_TRUE(limits.TakeNewIdentity(home, 20241201120002, 3601));
}

TEST_F(ScoreServer, ATakeOverByNewIdentitiesIsRefusedAndTheTableStaysAsItWas) {
  Backdate({kAnna});
  Start();
  SetPlayer(kAnna);
  const std::string before = Submit(37);
  ASSERT_EQ(StatusLine(before), kOk);
  // A new identity claiming every stage, then twenty more from the same address at once.
  for (int i = 0; i <= 20; i++) {
    SetPlayer(20250301, 120000 + i, 1234567 + i, "EVE" + std::to_string(i));
    const std::string reply = Submit(ScoreProtocol::kMostProgress);
    EXPECT_EQ(StatusLine(reply), i < 10 ? kBad : kTooMany) << i << ": the tenth is the limit";
    EXPECT_EQ(reply.find(WebWire::kDataMarker), std::string::npos) << i;
  }
  // Identities made in the same second by one address, and one no game makes.
  SetPlayer(20250302, 120000, 1111111, "MAL");
  const std::string first = StatusLine(Submit(0));
  SetPlayer(20250302, 120000, 2222222, "MAL");
  EXPECT_EQ(StatusLine(Submit(0)), kTooMany) << "made the same second (the first: " << first << ")";
  SetPlayer(20990101, 120000, 1234567, "MAL");
  EXPECT_EQ(StatusLine(Submit(0)), kBad) << "dated 2099";
  SetPlayer(kAnna);
  EXPECT_EQ(Submit(37), before) << "the five best are as they were";
}

TEST_F(ScoreServer, TooManyRequestsFromOneAddressGetTheRefusal) {
  Backdate({kAnna});
  Start({"-r", "3"});
  SetPlayer(kAnna);
  for (int i = 0; i < 3; i++) EXPECT_EQ(StatusLine(Submit(5)), kOk) << i;
  EXPECT_EQ(StatusLine(Submit(6)), kTooMany);
  EXPECT_EQ(StatusLine(Exchange(Port, "GET / HTTP/1.1\r\n\r\n")), kTooMany)
      << "the page counts too";
  EXPECT_EQ(StatusLine(Exchange(Port, "GET /health HTTP/1.1\r\n\r\n")), kOk)
      << "a load balancer's health check does not";
}

// HAProxy adds its own X-Forwarded-For line after any the client wrote; a chain of proxies
// extends one line. The client is the last entry that is not a trusted proxy.
TEST_F(ScoreServer, BehindALoadBalancerTheLimitsFollowTheAddressTheBalancerSaw) {
  Backdate({kAnna});
  Start({"-f", "127.0.0.1,10.0.0.2", "-r", "2", "-i", "1"});
  const auto page = [this](const std::string& forwarded) {
    return StatusLine(Exchange(Port, "GET / HTTP/1.1\r\n" + forwarded + "\r\n\r\n"));
  };
  const auto balanced = [](const std::string& forged, const std::string& client) {
    return "X-Forwarded-For: " + forged + "\r\nx-forwarded-for: " + client;
  };
  EXPECT_EQ(page(balanced("203.0.113.1", "198.51.100.7")), kOk);
  EXPECT_EQ(page(balanced("203.0.113.2", "198.51.100.7")), kOk);
  EXPECT_EQ(page(balanced("203.0.113.3", "198.51.100.7")), kTooMany)
      << "a forged line changes nothing";
  EXPECT_EQ(page("X-Forwarded-For: 203.0.113.4, 198.51.100.7, 10.0.0.2"), kTooMany)
      << "a trusted proxy's entry is passed over";
  EXPECT_EQ(page(balanced("198.51.100.7", "198.51.100.8")), kOk) << "another client";

  // New identities: the limit follows the client too, and a refusal by limit says so.
  const auto submitFrom = [this, &balanced](const std::string& client, const Player& player) {
    SetPlayer(player);
    Game.StagesCleared() = 0;
    std::string request = Request(Game.ScoreRecord(0));
    request.insert(request.size() - 2, balanced("203.0.113.9", client) + "\r\n");
    return StatusLine(Exchange(Port, request));
  };
  EXPECT_EQ(submitFrom("198.51.100.20", {20250601, 120000, 1234567, "NEW"}), kOk);
  EXPECT_EQ(submitFrom("198.51.100.20", {20250601, 120001, 1234567, "NEW"}), kTooMany);
  EXPECT_EQ(submitFrom("198.51.100.21", {20250601, 120002, 1234567, "NEW"}), kOk);
}

TEST_F(ScoreServer, WithoutTrustedProxiesTheForwardedHeaderIsIgnored) {
  Start({"-r", "1"});
  EXPECT_EQ(StatusLine(Exchange(Port, "GET / HTTP/1.1\r\nX-Forwarded-For: 198.51.100.1\r\n\r\n")),
            kOk);
  EXPECT_EQ(StatusLine(Exchange(Port, "GET / HTTP/1.1\r\nX-Forwarded-For: 198.51.100.2\r\n\r\n")),
            kTooMany);
}

TEST_F(ScoreServer, AShownNameIsNotTakenByAnotherIdentityInAnyCase) {
  Backdate({kAnna, kAda});
  Start();
  SetPlayer(kAnna);
  ASSERT_EQ(StatusLine(Submit(40)), kOk);
  SetPlayer(kAda.Date, kAda.Time, kAda.Rand, "Anna");
  EXPECT_NE(Submit(20).find("OnlineScores{2{ANNA        {40{1{1{No Name     {20{"), std::string::npos)
      << "the progress is kept, the name is not";
  SetPlayer(kAda);
  EXPECT_NE(Submit(21).find("{ADA         {21{"), std::string::npos) << "a free name is taken";
}

// The secret handed out in a reply after the table, or empty.
std::string SecretIn(const std::string& reply) {
  const std::string tag = std::string("{") + ScoreProtocol::kSecretTag + "{";
  const size_t at = reply.find(tag);
  return at == std::string::npos ? "" : reply.substr(at + tag.size(), ScoreProtocol::kSecretLength);
}

TEST_F(ScoreServer, AnIdentityWithASecretIsOnlyTheirsAndOneWithoutKeepsWorking) {
  Backdate({kAnna});
  Start();
  const Player eve = {20250501, 120000, 2345678, "EVE"};
  SetPlayer(eve);
  const std::string first = SubmitWithSecret(0, "");
  ASSERT_EQ(StatusLine(first), kOk);
  const std::string secret = SecretIn(first);
  ASSERT_EQ(secret.size(), size_t(ScoreProtocol::kSecretLength)) << first;
  EXPECT_NE(first.find("OnlineScores{"), std::string::npos) << "the table as ever, first";
  // Until the secret comes back the game may have missed it: it is handed out again.
  const std::string again = Submit(0);
  EXPECT_EQ(StatusLine(again), kOk);
  EXPECT_EQ(SecretIn(again), secret);
  const std::string used = SubmitWithSecret(0, secret);
  EXPECT_EQ(StatusLine(used), kOk);
  EXPECT_EQ(SecretIn(used), "") << "nothing more to hand out";
  // From now on only records with it are Eve's.
  EXPECT_EQ(StatusLine(Submit(0)), kBad) << "no secret";
  EXPECT_EQ(StatusLine(SubmitWithSecret(0, "")), kBad) << "asking for another";
  EXPECT_EQ(StatusLine(SubmitWithSecret(0, std::string(ScoreProtocol::kSecretLength, 'A'))), kBad);
  EXPECT_EQ(StatusLine(SubmitWithSecret(0, secret)), kOk);
  EXPECT_EQ(StatusLine(SubmitWithSecret(0, "abc")), kBad) << "not a secret at all";
  // A game that knows of no secret keeps working for an identity that never had one.
  SetPlayer(kAnna);
  EXPECT_EQ(StatusLine(Submit(30)), kOk);
  EXPECT_EQ(StatusLine(Submit(31)), kOk);
}

TEST_F(ScoreServer, ARenameThatMustWaitStillRaisesTheProgress) {
  Backdate({kAnna});
  Start();
  SetPlayer(kAnna.Date, kAnna.Time, kAnna.Rand, "ANN");
  ASSERT_EQ(StatusLine(Submit(10)), kOk);
  SetPlayer(kAnna.Date, kAnna.Time, kAnna.Rand, "ANNE");
  for (int progress = 11; progress <= 13; progress++) {
    const std::string reply = Submit(progress);
    EXPECT_NE(reply.find("OnlineScores{1{ANN         {" + std::to_string(progress) + "{"),
              std::string::npos)
        << "the progress is listed under the old name until the rename may be made: " << reply;
  }
}

// ---------------------------------------------------------------------------------------------
// The operator's tools
// ---------------------------------------------------------------------------------------------

// Runs the server program's operator command on the test's database; returns what it printed.
std::string Operate(const std::string& database, const std::vector<std::string>& command,
                    int& status) {
  std::string line = std::string(PLINTOR_SCORE_SERVER) + " -d '" + database + "'";
  for (const std::string& word : command) line += " '" + word + "'";
  FILE* out = popen((line + " 2>&1").c_str(), "r");
  std::string text;
  char chunk[4096];
  size_t got = 0;
  while (out && (got = fread(chunk, 1, sizeof chunk, out)) > 0) text.append(chunk, got);
  status = out ? pclose(out) : -1;
  return text;
}

TEST_F(ScoreServer, TheOperatorFindsTheFastestRiserRemovesAndRestoresThemAndEachActionIsLogged) {
  const Player cheat = {20250401, 120000, 7654321, "CHEAT"};
  Backdate({kAnna, kAda});
  {
    // The cheat went from first contact to 300 stages in ten minutes, past a laxer server.
    std::string error;
    const std::unique_ptr<ScoreStore> store = OpenSqliteStore(Database(), error);
    ASSERT_TRUE(store) << error;
    const long long now = std::time(nullptr);
    ASSERT_TRUE(RememberFirstContacts(*store, {cheat.Id()}, now - 600));
    ASSERT_TRUE(StoreAsIs(*store, {cheat.Id(), "CHEAT       ", 0, {{300, 1}}}, now));
  }
  Start();
  SetPlayer(kAnna);
  ASSERT_EQ(StatusLine(Submit(40)), kOk);
  SetPlayer(kAda);
  ASSERT_EQ(StatusLine(Submit(20)), kOk);

  int status = -1;
  const std::string risers = Operate(Database(), {"--risers"}, status);
  EXPECT_EQ(status, 0);
  const size_t top = risers.find('\n') + 1;
  EXPECT_EQ(risers.compare(top, cheat.Id().size(), cheat.Id()), 0) << risers;

  Operate(Database(), {"--remove", cheat.Id()}, status);
  EXPECT_EQ(status, 0);
  Operate(Database(), {"--remove", cheat.Id()}, status);
  EXPECT_NE(status, 0) << "already removed";
  SetPlayer(kAda);
  EXPECT_NE(Submit(20).find("OnlineScores{2{ANNA        {40{1{1{ADA         {20{1{2{{0{"),
            std::string::npos);
  SetPlayer(cheat);
  EXPECT_EQ(StatusLine(Submit(300)), kBad) << "a removed player's records are refused";

  Operate(Database(), {"--restore", cheat.Id()}, status);
  EXPECT_EQ(status, 0);
  SetPlayer(kAda);
  EXPECT_NE(Submit(20).find("OnlineScores{3{CHEAT       {300{"), std::string::npos);
  const std::string actions = Operate(Database(), {"--actions"}, status);
  EXPECT_NE(actions.find(" remove " + cheat.Id() + "\n"), std::string::npos) << actions;
  EXPECT_NE(actions.find(" restore " + cheat.Id() + "\n"), std::string::npos) << actions;
  EXPECT_LT(actions.find(" remove "), actions.find(" restore ")) << actions;
}

// The operator's commands on a store the server is writing: nobody waits for a lock past their
// patience, no score fails, and a backup is a whole table.
TEST_F(ScoreServer, TheOperatorsCommandsDuringWritesNeitherFailNorFailAScore) {
  constexpr int kPlayers = 100, kRounds = 30, kCommandRounds = 8;
  std::vector<Player> players;
  // Times whose IDs differ (many share one: the code drops its spaces).
  std::set<std::string> ids;
  for (int i = 0; int(players.size()) < kPlayers; i++) {
    const Player p = {20250101, 100000 + i / 60 * 100 + i % 60, 1234567, "P"};
    if (ids.insert(p.Id()).second) players.push_back(p);
  }
  Backdate(players);
  Start({"-r", "0", "-i", "0"});
  SetPlayer(players[0]);
  ASSERT_EQ(StatusLine(Submit(1)), kOk);
  // Every request a new best, so every one writes; made here, since the game is not shared.
  std::vector<std::string> requests;
  for (int round = 2; round <= kRounds; round++) {
    for (int i = 1; i < kPlayers; i++) {
      SetPlayer(players[size_t(i)]);
      Game.StagesCleared() = round;
      requests.push_back(Request(Game.ScoreRecord(0)));
    }
  }
  std::atomic<bool> done{false};
  std::map<std::string, int> replies;
  std::thread writer([&] {
    for (size_t r = 0; r < requests.size() && !done; r++) {
      replies[StatusLine(Exchange(Port, requests[r]))]++;
    }
  });
  const std::string id = players[0].Id();
  for (int round = 0; round < kCommandRounds; round++) {
    const std::string backup = Dir / ("copy" + std::to_string(round) + ".sqlite");
    const std::vector<std::vector<std::string>> commands = {
        {"--risers"}, {"--actions"}, {"--remove", id}, {"--restore", id}, {"--backup", backup}};
    for (const std::vector<std::string>& command : commands) {
      int status = -1;
      const std::string said = Operate(Database(), command, status);
      EXPECT_EQ(status, 0) << command[0] << ": " << said;
    }
    std::string error;
    // No assertion may leave the writer running: it is joined below.
    const std::unique_ptr<ScoreStore> copy = OpenSqliteStore(backup, error, StoreAccess::Read);
    EXPECT_TRUE(copy) << error;
    if (copy) {
      EXPECT_EQ(copy->PlayerCount(), static_cast<long long>(copy->Top(kPlayers + 1).size()))
          << "the running counts agree with the rows: one consistent moment";
    }
  }
  done = true;
  writer.join();
  for (const auto& [status, count] : replies) {
    EXPECT_EQ(status, kOk) << count << " replies: every score is stored";
  }
}

// ---------------------------------------------------------------------------------------------
// The page, the health check and the running count
// ---------------------------------------------------------------------------------------------

TEST(ScorePage, NamesAreEscapedAndASearchFindsNamesByTheirStartInAnyCase) {
  TempFolder dir;
  std::string error;
  const std::unique_ptr<ScoreStore> store = OpenSqliteStore(dir / "page.sqlite", error);
  ASSERT_TRUE(store) << error;
  const long long now = std::time(nullptr);
  const struct {
    const char* name;
    int progress;
  } players[] = {{"<b>EVE</b>  ", 30}, {"Anna        ", 9}, {"ANNABEL     ", 17}, {"BO          ", 5}};
  int n = 0;
  for (const auto& p : players) {
    ASSERT_TRUE(StoreAsIs(*store, {UserIdOf(20250101, 120000 + n++, 1234567), p.name, 0,
                                   {{p.progress, 1}}}, now));
  }
  EXPECT_EQ(store->PlayerCount(), 4);
  const std::string page = ScorePage(*store, "", now);
  EXPECT_EQ(page.find("<b>EVE"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;EVE&lt;/b&gt;"), std::string::npos) << page;
  EXPECT_NE(page.find(">7 levels, 2 stages<"), std::string::npos) << "30 stages";
  EXPECT_EQ(page.find("<script"), std::string::npos);

  const std::string found = ScorePage(*store, SearchFromQuery("name=anna"), now);
  EXPECT_NE(found.find("<td class=\"rank\">2</td><td class=\"name\">ANNABEL</td>"),
            std::string::npos) << found;
  EXPECT_NE(found.find("<td class=\"rank\">3</td><td class=\"name\">Anna</td>"), std::string::npos);
  EXPECT_EQ(found.find("BO"), std::string::npos);
  EXPECT_EQ(SearchFromQuery("name=%3Cb%3E+an%22na"), "b anna") << "only name characters";
}

// A prefix that many names share is looked for among the best players only; a rare one is found
// wherever its player ranks.
TEST(ScorePage, ASearchByACommonPrefixFindsItsBestAndARareOneFindsTheLast) {
  TempFolder dir;
  std::string error;
  const std::unique_ptr<ScoreStore> store = OpenSqliteStore(dir / "many.sqlite", error);
  ASSERT_TRUE(store) << error;
  CheckSearchesOverManyNames(*store);
}

TEST_F(ScoreServer, ThePageAndTheHealthCheckAnswer) {
  Start();
  const std::string page = Exchange(Port, "GET /scores?name=x HTTP/1.1\r\n\r\n");
  EXPECT_EQ(StatusLine(page), kOk);
  EXPECT_NE(page.find("Content-Type: text/html; charset=utf-8"), std::string::npos);
  EXPECT_EQ(StatusLine(Exchange(Port, "GET / HTTP/1.1\r\n\r\n")), kOk);
  const std::string health = Exchange(Port, "GET /health HTTP/1.1\r\n\r\n");
  EXPECT_EQ(StatusLine(health), kOk);
  EXPECT_EQ(health.substr(health.size() - 4), "ok\r\n");
}

// ---------------------------------------------------------------------------------------------
// No descriptor to spare, a full disk
// ---------------------------------------------------------------------------------------------

long long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; i++) {
    if (i == 14) user = std::stoll(field);
    if (i == 15) system = std::stoll(field);
  }
  return user + system;
}

TEST_F(ScoreServer, WithNoDescriptorToSpareTheLoopRestsAndStopsOnSigterm) {
  Start({}, 8);
  const int client = ConnectToLoopback(Port);
  ASSERT_GE(client, 0);
  const long long before = CpuTicks(Process.Pid);
  usleep(1000000);
  const long long spent = CpuTicks(Process.Pid) - before;
  EXPECT_LT(spent, sysconf(_SC_CLK_TCK) / 5) << "a second of waiting took " << spent << " ticks";
  kill(Process.Pid, SIGTERM);
  const auto asked = Clock::now();
  int status = 0;
  while (waitpid(Process.Pid, &status, WNOHANG) == 0 && Clock::now() - asked < std::chrono::seconds(5))
    usleep(10000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stopped by SIGTERM";
  if (WIFEXITED(status)) Process.Pid = -1;
  close(client);
}

// A small file system of its own; needs the right to mount one (CI runs as root).
class FullDisk : public ScoreServer {
protected:
  void SetUp() override {
    ScoreServer::SetUp();
    Disk = Dir / "disk";
    mkdir(Disk.c_str(), 0700);
    if (mount("tmpfs", Disk.c_str(), "tmpfs", 0, "size=4m") != 0) {
      GTEST_SKIP() << "cannot mount a small file system here: " << strerror(errno);
    }
    Mounted = true;
  }
  void TearDown() override {
    ScoreServer::TearDown();
    if (Mounted) umount(Disk.c_str());
  }
  // Fills the disk to its last byte with a file.
  void Fill() {
    FILE* f = fopen((Disk + "/filler").c_str(), "wb");
    const std::string block(4096, 'x');
    while (f && fwrite(block.data(), 1, block.size(), f) == block.size() && fflush(f) == 0) {
    }
    if (f) fclose(f);
  }
  void Free() { unlink((Disk + "/filler").c_str()); }
  std::string Disk;
  bool Mounted = false;
};

TEST_F(FullDisk, AFreshDatabaseOnAFullDiskIsRefusedSayingSo) {
  Fill();
  const std::string command = std::string(PLINTOR_SCORE_SERVER) + " -p 0 -b 127.0.0.1 -d " +
                              Disk + "/scores.sqlite -n 1 2>&1";
  FILE* out = popen(command.c_str(), "r");
  char text[1024] = "";
  const size_t got = out ? fread(text, 1, sizeof text - 1, out) : 0;
  text[got] = '\0';
  const int status = out ? pclose(out) : -1;
  EXPECT_NE(status, 0);
  EXPECT_NE(std::string(text).find("the disk is full"), std::string::npos) << text;
}

TEST_F(FullDisk, AServerOnADiskThatFilledUpServesAgainOnceThereIsRoom) {
  // Every record a new player, so the table keeps growing.
  std::vector<Player> players;
  for (int i = 0; i < 600; i++) players.push_back({20250101, 100000 + i, 1234567, "P"});
  {
    std::vector<std::string> ids;
    for (const Player& p : players) ids.push_back(p.Id());
    ASSERT_TRUE(RememberFirstContacts(Disk + "/scores.sqlite", ids));
  }
  int fed = 0;
  const auto feed = [&](int count) {
    std::string last;
    for (int i = 0; i < count; i++, fed++) {
      SetPlayer(players[size_t(fed) % players.size()]);
      last = StatusLine(Submit(1 + fed));
    }
    return last;
  };
  // The fixture's database flag comes first; the later one wins.
  Process.ErrorLog = Dir / "server.log";
  Start({"-d", Disk + "/scores.sqlite"});
  ASSERT_EQ(feed(5), kOk);
  Fill();
  std::string reply;
  while (fed < int(players.size()) - 30 && reply != kUnavailable) reply = feed(1);
  ASSERT_EQ(reply, kUnavailable) << "the disk never filled up";
  EXPECT_EQ(StatusLine(Exchange(Port, "GET /health HTTP/1.1\r\n\r\n")), kUnavailable);
  Free();
  EXPECT_EQ(feed(1), kOk) << "room again";
  EXPECT_EQ(feed(20), kOk);
  EXPECT_EQ(StatusLine(Exchange(Port, "GET /health HTTP/1.1\r\n\r\n")), kOk);
  Stop(SIGTERM);
  std::ifstream log(Process.ErrorLog);
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("a write failed: the disk is full"), std::string::npos) << logged;
}

}  // namespace

#endif
