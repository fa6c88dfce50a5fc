// The HTTP side of the score server: what a request head asks for, and the replies it gets.
#pragma once

#include <string>

#include "score_record.h"
#include "score_store.h"

// A request head read: a score record to judge and store, the web page, the health check, or
// the error reply it gets instead.
struct ScoreRequest {
  enum class Kind { Refused, Score, Page, Health };
  Kind What = Kind::Refused;
  ScoreRecord Record;
  std::string Search;
  std::string Refusal;
};

// Checks "GET /Scores.php?Game=0576&Score=<escaped scrambled record>" piece by piece; also
// serves "GET /" and "/scores" (the page, with "?name=" to search) and "GET /health". Anything
// else is refused and changes nothing.
ScoreRequest ReadScoreRequest(const std::string& requestHead);

// The success reply: the framed table of the best players, with the identity's secret when one
// is handed out.
std::string ScoreTableResponse(ScoreStore& store, const std::string& secret = "");
std::string ScorePageResponse(ScoreStore& store, const std::string& search, long long now);
// "200 OK" while the store answers and writes, "503 Service Unavailable" when it does not or
// its writes are failing, so a load balancer sends clients elsewhere.
std::string HealthResponse(ScoreStore& store, bool writesFailing);
// The reply when the store failed to answer: the client may try again soon.
std::string UnavailableResponse();
// The refusal past a limit per address.
std::string TooManyRequestsResponse();

// An error reply with this HTTP status and reason, such as "400 Bad Request".
std::string ErrorResponse(const char* status, const std::string& reason);
std::string BadRequestResponse(const std::string& reason);
