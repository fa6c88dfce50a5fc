// One HTTP exchange of the score server: the request head in, the whole response out.
#pragma once

#include <string>

#include "score_store.h"

// Answers "GET /Scores.php?Game=0576&Score=<escaped scrambled record>": stores a good record
// and replies with the framed table of the best players; anything else gets an error reply
// and changes nothing.
std::string AnswerScoreRequest(const std::string& requestHead, ScoreStore& store, long long now);

// The response for a request head that never finished arriving or grew too long.
std::string BadRequestResponse(const std::string& reason);
