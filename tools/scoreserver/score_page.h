// The table on the web: a plain HTML page of the best players with a search by name, for any
// browser and any phone, without scripts. Every text from the table is escaped.
#pragma once

#include <string>

#include "score_store.h"

// Players shown on the page, and at most as many found by a search.
inline constexpr int kPageRanks = 100;
inline constexpr int kPageFound = 20;

// The page body: the top of the table, or the players whose name starts with `search` when it
// is not empty. `now` (Unix seconds) dates the page.
std::string ScorePage(ScoreStore& store, const std::string& search, long long now);

// The search text of a query string ("name=..."), decoded from the form's encoding and kept to
// the characters a name can hold.
std::string SearchFromQuery(const std::string& query);

// Text made safe to place in HTML, in an element or an attribute value.
std::string EscapeHtml(const std::string& text);
