// The score page. It is built from the store on every request: the top rows come from the rank
// index and the player count from the running count, so the page costs the same however many
// players there are.
#include "score_page.h"

#include <ctime>

#include "ScoreProtocol.h"

namespace {

// Progress points per level: Progress(9) gives "2 levels, 1 stage" and Progress(4) gives "1
// level".
constexpr int kStagesPerLevel = 4;
constexpr size_t kMostSearch = ScoreProtocol::kNameLength;

// The style is inline, so the page loads no other file.
constexpr const char kHead[] =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>Plintor 2 - best players</title>\n<style>\n"
    "body{font-family:sans-serif;margin:0 auto;padding:0.5em;max-width:44em;"
    "background:#f6f3ee;color:#222}\n"
    "h1{font-size:1.4em}\n"
    "form{margin:0.8em 0}\n"
    "input,button{font-size:1em;padding:0.3em}\n"
    "table{border-collapse:collapse;width:100%}\n"
    "th,td{text-align:left;padding:0.35em 0.4em;border-bottom:1px solid #ccc}\n"
    "td.rank,th.rank{text-align:right;width:3em}\n"
    "td.name{white-space:pre;font-family:monospace;font-size:1.05em}\n"
    "td.day{white-space:nowrap}\n"
    "@media (max-width:30em){body{font-size:0.9em}th,td{padding:0.35em 0.2em}}\n"
    "tr:nth-child(even){background:#ece7df}\n"
    "</style>\n</head>\n<body>\n";

std::string Progress(int points) {
  const int levels = points / kStagesPerLevel;
  const int stages = points % kStagesPerLevel;
  std::string text = std::to_string(levels) + (levels == 1 ? " level" : " levels");
  if (stages > 0) text += ", " + std::to_string(stages) + (stages == 1 ? " stage" : " stages");
  return text;
}

// Renders Unix seconds as a UTC date, so 86400 gives 1970-01-02; zero or negative seconds show
// "-".
std::string Day(long long seconds) {
  if (seconds <= 0) return "-";
  const time_t at = static_cast<time_t>(seconds);
  tm parts{};
  gmtime_r(&at, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// A name as the game shows it: its padding is not part of it.
std::string Trimmed(const std::string& name) {
  // "Ann" padded with spaces gives "Ann", and a name made only of spaces gives the empty string.
  const size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? "" : name.substr(0, end + 1);
}

// Only the name comes in as text, so only it is escaped; rank, progress and day are built here
// from numbers.
std::string Rows(const std::vector<RankedPlayer>& players) {
  std::string rows;
  for (const RankedPlayer& p : players) {
    rows += "<tr><td class=\"rank\">" + std::to_string(p.Rank) + "</td><td class=\"name\">" +
            EscapeHtml(Trimmed(p.Name)) + "</td><td>" + Progress(p.Progress) + "</td><td class=\"day\">" +
            Day(p.LastSeen) + "</td></tr>\n";
  }
  return rows;
}

// The value of one hex digit in either case, or -1 so that the caller can reject a malformed
// escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The characters a game name may hold; search text keeps only these.
bool IsNameCharacter(char c) {
  return c == ' ' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}

}  // namespace

// Escaping these five characters covers text inside an element and inside a quoted attribute
// value, which the search box's value needs.
std::string EscapeHtml(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string SearchFromQuery(const std::string& query) {
  std::string value;
  size_t start = 0;
  // Splits on '&'. The <= lets the loop see an empty final segment, and a later name= overrides an
  // earlier one, so "name=a&name=b" gives "b".
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    if (query.compare(start, 5, "name=") == 0) value = query.substr(start + 5, end - start - 5);
    start = end + 1;
  }
  std::string decoded;
  for (size_t i = 0; i < value.size(); i++) {
    char c = value[i];
    if (c == '+') {
      c = ' ';
    } else if (c == '%' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 &&
               HexValue(value[i + 2]) >= 0) {
      c = static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
      i += 2;
    }
    // Characters outside a name's set are dropped rather than refusing the search, so "Jo+Ann%2D2"
    // becomes "Jo Ann-2" and "%3Cb%3E" becomes "b".
    if (IsNameCharacter(c)) decoded += c;
  }
  const size_t first = decoded.find_first_not_of(' ');
  // Spaces are trimmed at both ends before the cut, so "  Ann  " searches for "Ann".
  decoded = first == std::string::npos ? "" : Trimmed(decoded.substr(first));
  return decoded.substr(0, kMostSearch);
}

std::string ScorePage(ScoreStore& store, const std::string& search, long long now) {
  std::string page = kHead;
  page += "<h1>Plintor 2 - best players</h1>\n";
  page += "<form method=\"get\" action=\"/scores\"><label for=\"name\">Find a name</label> "
          "<input id=\"name\" name=\"name\" maxlength=\"12\" value=\"" +
          EscapeHtml(search) + "\"> <button type=\"submit\">Find</button></form>\n";
  // A search shows up to kPageFound matches from the store; otherwise the page shows the top
  // kPageRanks rows.
  const std::vector<RankedPlayer> players =
      search.empty() ? store.Top(kPageRanks) : store.FindByName(search, kPageFound);
  // The count in the caption is the number of rows returned, so it can fall below kPageRanks.
  const std::string caption =
      search.empty() ? "The best " + std::to_string(players.size()) + " of " +
                           std::to_string(store.PlayerCount()) + " players"
                     : "Players whose name starts with \"" + EscapeHtml(search) + "\"";
  page += "<table>\n<caption>" + caption + "</caption>\n<thead><tr><th class=\"rank\">Rank</th>"
          "<th>Name</th><th>Progress</th><th>Last seen</th></tr></thead>\n<tbody>\n";
  page += Rows(players);
  page += "</tbody>\n</table>\n";
  // The table stays in the page even when empty, with this line under it.
  if (players.empty()) page += "<p id=\"none\">No player found.</p>\n";
  page += "<p><small>As of " + Day(now) + ". Progress counts the stages solved, four to a "
          "level.</small></p>\n</body>\n</html>\n";
  return page;
}
