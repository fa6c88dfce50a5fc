// The HTTP side of the score server: what a request head asks for, and the replies it gets.
#pragma once

#include <string>

#include "score_record.h"
#include "score_store.h"

// A request head read: either a good record to store, or the error reply it gets instead.
struct ScoreRequest {
  bool Good = false;
  ScoreRecord Record;
  std::string Refusal;
};

// Checks "GET /Scores.php?Game=0576&Score=<escaped scrambled record>" piece by piece; anything
// else is refused and changes nothing.
ScoreRequest ReadScoreRequest(const std::string& requestHead);

// The success reply: the framed table of the best players.
std::string ScoreTableResponse(ScoreStore& store);

// An error reply with this HTTP status and reason, such as "400 Bad Request".
std::string ErrorResponse(const char* status, const std::string& reason);
std::string BadRequestResponse(const std::string& reason);
