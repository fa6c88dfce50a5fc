// The online score exchange: the player's progress goes to the score server as a scrambled
// record, and the same reply brings back the table of the best players. The exchange runs a
// step per update, so the game never stands still for the server; the online tables and
// OnlineScoresLoaded change only when it ends, so no frame shows a half-finished exchange.
#include <cstring>

#include "MyGame.h"
#include "ScoreProtocol.h"

#ifndef PLINTOR_SCORE_HOST
#define PLINTOR_SCORE_HOST "scores.plintor2.invalid"
#endif
#ifndef PLINTOR_SCORE_PORT
#define PLINTOR_SCORE_PORT 80
#endif

string MyGame::ScoreHost = PLINTOR_SCORE_HOST;
// The engine's port starts as HTTP's; the game's build names its server's, set before main so
// that tests which aim the engine elsewhere still can.
[[maybe_unused]] static const int kScorePort = (NETWORK_PORT = PLINTOR_SCORE_PORT);

static constexpr const char* kNoName = ScoreProtocol::kNoName;
static constexpr const char kUnnamed[] = "Enter Your Name";
// A reply this short or shorter carries nothing.
static constexpr size_t kShortestReply = 10;
// Reply fields per score record: tag, count, then name, score and two more for each rank.
static constexpr int kReplyFieldsPerTable = 22;
static constexpr int kReplyFieldsPerRank = 4;

// Progress entries that a score record reports.
static constexpr int kProgressEntry = 20;
static constexpr int kSecondEntry = 25;
static constexpr int kEntriesPerTable = 20;

string MyGame::ScoreRecord(int n) {
  const char end = ScoreProtocol::kFieldEnd;
  string name = ShowName();
  if (name == kUnnamed) name = kNoName;
  string record = UserIdText() + end + name + end;
  record += fstr("%04d{%04d{%04d{", GameNum, GameVersion, n);
  const int tables = ScoreTables < kMaxScoreTables ? ScoreTables : kMaxScoreTables;
  for (int i = 0; i < tables; i++) {
    const int progress = ProgressTable[kProgressEntry + kEntriesPerTable * i];
    int second = ProgressTable[kSecondEntry + kEntriesPerTable * i];
    if (second == 0 && progress > 0) second = 1;
    record += fstr("%d{%d{", progress, second);
  }
  return record + ScoreProtocol::kRecordTail + end;
}

void MyGame::SendScores(int n) {
  // One exchange at a time; the one asked for last goes when the running one ends. The secret
  // is read first, while no save holds the file layer (a save asked for, at 1, has opened
  // nothing yet).
  if (ScoreExchangeRunning == 1 || (ScoreSecretLoaded == 0 && SavePending > 1)) {
    QueuedScoreSend = n;
    return;
  }
  if (ScoreSecretLoaded == 0) LoadScoreSecret();
  const string record = ScrambleTxt(ScoreRecord(n));
  Debuglog("Sending Highscores");
  const string path = string(fstr("Scores.php?Game=%04d&", GameNum)) +
                      ScoreProtocol::kSecretParameter + "=" + SecretToSend() + "&Score=";
  ScoreExchangeRunning = GetURL(ScoreHost, path, record);
  if (ScoreExchangeRunning == 0) ReadScoreReply("");
}

void MyGame::ScoreExchangeStep() {
  ScoreSecretBit();
  if (ScoreExchangeRunning == 0) {
    const int queued = QueuedScoreSend;
    QueuedScoreSend = -1;
    if (queued >= 0) SendScores(queued);
    return;
  }
  string reply;
  ScoreExchangeRunning = URLStep(reply);
  if (ScoreExchangeRunning == 0) ReadScoreReply(reply);
}

void MyGame::ReadScoreReply(const string& reply) {
  OnlineScoresLoaded = 0;
  if (reply.size() <= kShortestReply) return;
  const char end = ScoreProtocol::kFieldEnd;
  const int tables = ScoreTables < kMaxScoreTables ? ScoreTables : kMaxScoreTables;
  for (int i = 0; i < tables; i++) {
    const int base = kReplyFieldsPerTable * i;
    if (Split(reply, end, base + 1) != ScoreProtocol::kTableTag) continue;
    OnlineScoresLoaded = 1;
    for (int k = 0; k < kOnlineRanks; k++) {
      const int slot = kEntriesPerTable * (i + 1) + k;
      const string name = Split(reply, end, base + 3 + kReplyFieldsPerRank * k);
      memset(OnlineName[slot], 0, kNameLength);
      memcpy(OnlineName[slot], name.data(), name.size() < kNameLength ? name.size() : kNameLength);
      OnlineScore[slot] = StrToInt(Split(reply, end, base + 4 + kReplyFieldsPerRank * k));
    }
  }
  // The identity's secret follows the tables when the server hands it out. As the reply's last
  // field it keeps the field end after it.
  const int after = kReplyFieldsPerTable * tables;
  if (OnlineScoresLoaded && Split(reply, end, after + 1) == ScoreProtocol::kSecretTag) {
    string secret = Split(reply, end, after + 2);
    if (!secret.empty() && secret.back() == end) secret.pop_back();
    TakeScoreSecret(secret);
  }
}
