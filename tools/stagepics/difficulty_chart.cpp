// The difficulty chart: four panels over the 121 levels of the grid, each bar the mean of the
// level's four stages: the search work per push, by which the stages are ordered; the difficulty
// on one scale (ideas needed, only-safe pushes, search work per push); the share of pushes that
// are the only safe choice; and least pushes.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "Lettering.h"
#include "ScoreProtocol.h"
#include "pictures.h"

namespace {

constexpr int kLevels = ScoreProtocol::kGridLevels;
constexpr int kBarW = 6;
constexpr int kPanelH = 150, kMargin = 60, kTitleH = 26;

// Holds the per-level means of the four report columns the panels plot. ReadMeans first adds up
// sums here, then divides each by the number of rows for that level.
struct LevelMeans {
  double WorkPerPush = 0, Difficulty = 0, OnlySafe = 0, Least = 0;
};

// Columns of the report by name, from its header line.
bool ReadMeans(const std::string& path, std::map<int, LevelMeans>& means) {
  std::ifstream in(path);
  std::string header;
  // An empty or unreadable file has no header line, and the result is false.
  if (!std::getline(in, header)) return false;
  std::map<std::string, size_t> column;
  std::istringstream names(header);
  // Each header word maps to its position, so columns are found by name whatever their order.
  for (std::string name; names >> name;) column.emplace(name, column.size());
  std::string line;
  std::map<int, int> counts;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> v;
    for (std::string field; fields >> field;) v.push_back(field);
    // Rows with fewer fields than the header has names are skipped, so a short or blank line adds
    // nothing.
    if (v.size() < column.size()) continue;
    const auto number = [&](const char* name) { return std::atof(v[column[name]].c_str()); };
    const int level = int(number("level"));
    // Levels past the grid have no bar and are left out of the means.
    if (level > kLevels) continue;
    LevelMeans& m = means[level];
    m.WorkPerPush += number("workperpush");
    m.Difficulty += number("difficulty");
    m.OnlySafe += number("onlysafe");
    m.Least += number("least");
    ++counts[level];
  }
  // Every level in the map got at least one row, so its count is never zero here.
  for (auto& [level, m] : means) {
    m.WorkPerPush /= counts[level];
    m.Difficulty /= counts[level];
    m.OnlySafe /= counts[level];
    m.Least /= counts[level];
  }
  return !means.empty();
}

void Panel(Canvas& chart, const Lettering& letters, int top, const std::string& title, double most,
           const std::string& mostLabel, Colour colour, const std::map<int, LevelMeans>& means,
           double LevelMeans::*field) {
  const int left = kMargin, bottom = top + kTitleH + kPanelH;
  chart.FillRect(left, top + kTitleH, kLevels * kBarW, kPanelH, Rgb(36, 36, 48));
  for (const auto& [level, m] : means) {
    // Bar height is the value's share of `most`, capped at the full panel. With most 3, a mean of
    // 1.5 gives lround(150 * 0.5) = 75 pixels, and any value from 3 up fills all 150.
    const int h = int(std::lround(kPanelH * std::min(1.0, m.*field / most)));
    // Level 1 sits at the left margin and each later level one bar width further right. Drawing
    // kBarW - 1 pixels leaves a one-pixel gap between bars.
    chart.FillRect(left + (level - 1) * kBarW, bottom - h, kBarW - 1, h, colour);
  }
  // Without a usable font the bars are still drawn; only the text is left off.
  if (!letters.Ok()) return;
  int baseline = 0;
  chart.Draw(letters.Line(title, 13, Rgb(230, 220, 200), baseline), left, top + 4);
  // The axis labels sit in the left margin: the cap value at the top of the bar area and 0 near
  // its bottom.
  chart.Draw(letters.Line(mostLabel, 10, Rgb(180, 180, 190), baseline), 6, top + kTitleH);
  chart.Draw(letters.Line("0", 10, Rgb(180, 180, 190), baseline), 6, bottom - 12);
}

}  // namespace

bool DrawDifficultyChart(const std::string& figuresPath, Canvas& chart) {
  std::map<int, LevelMeans> means;
  // If the report cannot be read or has no rows, `chart` is left untouched and the result is
  // false.
  if (!ReadMeans(figuresPath, means)) return false;
  const Lettering letters(kTextFontPath);
  // Each panel takes its title strip, its bars and a 20-pixel gap: 26 + 150 + 20 = 196 pixels. The
  // four panels start at 10, 206, 402 and 598, and the canvas is 4 * 196 + 40 = 824 pixels high.
  const int panel = kTitleH + kPanelH + 20;
  chart = Canvas(kMargin + kLevels * kBarW + 40, 4 * panel + 40);
  chart.FillRect(0, 0, chart.Width(), chart.Height(), Rgb(24, 24, 32));
  // Each panel gets the value that fills it and the label shown for that value; means above that
  // value are drawn at full height.
  Panel(chart, letters, 10, "Search work per push (states searched ^ 1 / least pushes)", 3, "3",
        Rgb(160, 230, 130), means, &LevelMeans::WorkPerPush);
  Panel(chart, letters, 10 + panel, "Difficulty: ideas needed + only-safe pushes + search work", 30,
        "30", Rgb(250, 190, 100), means, &LevelMeans::Difficulty);
  Panel(chart, letters, 10 + 2 * panel, "Share of pushes that are the only safe choice", 1, "1",
        Rgb(230, 110, 110), means, &LevelMeans::OnlySafe);
  Panel(chart, letters, 10 + 3 * panel, "Least pushes", 14, "14", Rgb(110, 190, 250), means,
        &LevelMeans::Least);
  if (letters.Ok()) {
    int baseline = 0;
    // Tick labels go under the last panel, each at the left edge of its level's bar.
    for (const int level : {1, 20, 40, 60, 80, 100, 121}) {
      chart.Draw(letters.Line(std::to_string(level), 10, Rgb(180, 180, 190), baseline),
                 kMargin + (level - 1) * kBarW, chart.Height() - 24);
    }
  }
  return true;
}
