// The HTTP side of the score server. The request line is checked piece by piece (method, path,
// game, record), and only a record that passes every check is handed on to be stored.
#include "score_service.h"

#include <cstdio>

#include "ScoreProtocol.h"
#include "WebWire.h"
#include "score_page.h"

namespace {

// Turns a request head into a ScoreRequest and builds every reply the server sends.
// ReadScoreRequest splits the first line at its first and last space and refuses anything but GET.
// It then routes by path: health and page requests return at once. A score request must carry the
// expected Game value and a Score value that unescapes, unscrambles and parses into a record, and
// it may carry a secret of capital letters. Every reply passes through Response, which frames the
// body with its length and asks for the connection to close.
constexpr const char kScorePath[] = "/Scores.php";
constexpr const char kHealthPath[] = "/health";
// Each entry holds at most seven characters plus its terminator ("/scores" fills it), so a longer
// page path needs a larger bound.
constexpr const char kPagePaths[][8] = {"/", "/scores"};
constexpr const char kPlainText[] = "text/plain; charset=us-ascii";
constexpr const char kHtml[] = "text/html; charset=utf-8";

std::string Response(const char* status, const std::string& body,
                     const char* type = kPlainText) {
  std::string head = std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + type +
                     "\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nCache-Control: no-cache\r\nConnection: close\r\n\r\n";
  return head + body;
}

// The value of `key` in a query of key=value pairs joined by '&'; the escaped record never
// holds a raw '&', so splitting there is safe.
bool QueryValue(const std::string& query, const std::string& key, std::string& value) {
  size_t start = 0;
  // The `<=` lets an empty query, or a trailing '&', still give one empty pair to check. For
  // "Game=0576&Score=x" and key "Score", the first pair fails, start becomes 10, and the value is
  // "x". For a repeated key, the first match wins.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    const size_t equals = pair.find('=');
    // Only an exact key matches, so the key "Score" never picks up a pair named "Scores".
    if (equals != std::string::npos && pair.compare(0, equals, key) == 0 && equals == key.size()) {
      value = pair.substr(equals + 1);
      return true;
    }
    start = end + 1;
  }
  return false;
}

ScoreRequest Refuse(const char* status, const std::string& reason) {
  ScoreRequest request;
  request.Refusal = ErrorResponse(status, reason);
  return request;
}

ScoreRequest BadRequest(const std::string& reason) { return Refuse("400 Bad Request", reason); }

// The reply block the client reads: the tag, the player count, then name, score and two
// informational fields (second value, rank) for each of the shown ranks; after them, the
// identity's secret when it is handed out (a game that knows of none reads no further).
std::string ScoreTableBody(ScoreStore& store, const std::string& secret) {
  const std::vector<RankedPlayer> top = store.Top(ScoreProtocol::kRanksShown);
  const std::string end(1, ScoreProtocol::kFieldEnd);
  std::string data =
      std::string(ScoreProtocol::kTableTag) + end + std::to_string(store.PlayerCount()) + end;
  for (int rank = 0; rank < ScoreProtocol::kRanksShown; rank++) {
    // Ranks beyond what the store returned get an empty name and zeros, so the block always holds
    // kRanksShown entries with their rank numbers.
    const bool filled = rank < static_cast<int>(top.size());
    data += (filled ? top[rank].Name : std::string()) + end;
    data += std::to_string(filled ? top[rank].Progress : 0) + end;
    data += std::to_string(filled ? top[rank].Second : 0) + end;
    data += std::to_string(rank + 1) + end;
  }
  if (!secret.empty()) data += std::string(ScoreProtocol::kSecretTag) + end + secret + end;
  return std::string(WebWire::kDataMarker) + data + WebWire::kEndMarker;
}

}  // namespace

std::string ErrorResponse(const char* status, const std::string& reason) {
  return Response(status, "Error: " + reason + "\r\n");
}

std::string BadRequestResponse(const std::string& reason) {
  return ErrorResponse("400 Bad Request", reason);
}

ScoreRequest ReadScoreRequest(const std::string& requestHead) {
  // Without "\r\n", lineEnd is npos and the whole head is taken as the line.
  const size_t lineEnd = requestHead.find("\r\n");
  const std::string line = requestHead.substr(0, lineEnd);
  const size_t firstSpace = line.find(' ');
  const size_t lastSpace = line.rfind(' ');
  // One space alone gives equal positions. For "GET /x HTTP/1.1", firstSpace is 3, lastSpace is 6,
  // and the target is "/x". A target containing spaces is kept whole between them.
  if (firstSpace == std::string::npos || lastSpace == firstSpace) {
    return BadRequest("malformed request line");
  }
  const std::string method = line.substr(0, firstSpace);
  const std::string target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
  // Fewer than five characters after the last space makes the comparison fail, so "GET / HTTP" is
  // refused.
  if (line.compare(lastSpace + 1, 5, "HTTP/") != 0) {
    return BadRequest("malformed request line");
  }
  if (method != "GET") return Refuse("405 Method Not Allowed", "only GET is served");

  const size_t question = target.find('?');
  // With no '?', question is npos, the path is the whole target and the query is empty.
  const std::string path = target.substr(0, question);
  const std::string query = question == std::string::npos ? "" : target.substr(question + 1);
  if (path == kHealthPath) {
    ScoreRequest health;
    health.What = ScoreRequest::Kind::Health;
    return health;
  }
  for (const char* page : kPagePaths) {
    if (path != page) continue;
    ScoreRequest request;
    request.What = ScoreRequest::Kind::Page;
    request.Search = SearchFromQuery(query);
    return request;
  }
  if (path != kScorePath) return Refuse("404 Not Found", "no such page");

  std::string game;
  char expectedGame[16];
  // The number is zero-padded to four digits, so the Game value must match that text exactly,
  // leading zeros included.
  std::snprintf(expectedGame, sizeof expectedGame, "%04d", ScoreProtocol::kGameNumber);
  if (!QueryValue(query, "Game", game) || game != expectedGame) {
    return BadRequest("foreign game");
  }
  std::string escaped;
  if (!QueryValue(query, "Score", escaped)) return BadRequest("no score record");

  std::string plain;
  if (!UnscrambleText(UnescapeScoreData(escaped), ScoreProtocol::kKeyword,
                      ScoreProtocol::kGameNumber, plain)) {
    return BadRequest("record holds characters the game never sends");
  }
  ScoreRequest request;
  std::string error;
  if (!ParseScoreRecord(plain, request.Record, error)) return BadRequest(error);
  std::string secret;
  if (QueryValue(query, ScoreProtocol::kSecretParameter, secret)) {
    const bool letters =
        secret.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos;
    // An empty secret passes, because the length check applies only to a non-empty one, and the
    // record is still marked as carrying it.
    if (!letters || (!secret.empty() && secret.size() != ScoreProtocol::kSecretLength)) {
      return BadRequest("malformed secret");
    }
    request.Record.CarriesSecret = true;
    request.Record.Secret = secret;
  }
  request.What = ScoreRequest::Kind::Score;
  return request;
}

std::string ScoreTableResponse(ScoreStore& store, const std::string& secret) {
  return Response("200 OK", ScoreTableBody(store, secret));
}

std::string ScorePageResponse(ScoreStore& store, const std::string& search, long long now) {
  return Response("200 OK", ScorePage(store, search, now), kHtml);
}

std::string HealthResponse(ScoreStore& store, bool writesFailing) {
  // Failing writes are checked first, so the reply is 503 even while the store itself reports
  // healthy.
  if (writesFailing) return ErrorResponse("503 Service Unavailable", "writes are failing");
  return store.Healthy() ? Response("200 OK", "ok\r\n")
                         : ErrorResponse("503 Service Unavailable",
                                         "the store does not answer or its disk is full");
}

std::string UnavailableResponse() {
  return ErrorResponse("503 Service Unavailable", "the store is not answering; try again");
}

std::string TooManyRequestsResponse() {
  return ErrorResponse("429 Too Many Requests", "too many requests");
}
