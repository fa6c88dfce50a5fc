// The difficulty chart: four panels over the 121 levels of the grid, each bar the mean of the
// level's four stages: the generator's search-based difficulty score, by which the stages are
// ordered; least pushes; states a breadth-first search visits before the targets (log scale);
// and traps along the best solution.
#include <cmath>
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

struct LevelMeans {
  double Score = 0, Least = 0, LogStates = 0, Traps = 0;
};

// Columns of the report by name, from its header line.
bool ReadMeans(const std::string& path, std::map<int, LevelMeans>& means) {
  std::ifstream in(path);
  std::string header;
  if (!std::getline(in, header)) return false;
  std::map<std::string, size_t> column;
  std::istringstream names(header);
  for (std::string name; names >> name;) column.emplace(name, column.size());
  std::string line;
  std::map<int, int> counts;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<double> v;
    for (double d = 0; fields >> d;) v.push_back(d);
    if (v.size() < column.size()) continue;
    const int level = int(v[column["level"]]);
    if (level > kLevels) continue;
    LevelMeans& m = means[level];
    m.Score += v[column["score"]];
    m.Least += v[column["least"]];
    m.LogStates += std::log10(std::max(1.0, v[column["states"]]));
    m.Traps += v[column["traps"]];
    ++counts[level];
  }
  for (auto& [level, m] : means) {
    m.Score /= counts[level];
    m.Least /= counts[level];
    m.LogStates /= counts[level];
    m.Traps /= counts[level];
  }
  return !means.empty();
}

void Panel(Canvas& chart, const Lettering& letters, int top, const std::string& title, double most,
           const std::string& mostLabel, Colour colour, const std::map<int, LevelMeans>& means,
           double LevelMeans::*field) {
  const int left = kMargin, bottom = top + kTitleH + kPanelH;
  chart.FillRect(left, top + kTitleH, kLevels * kBarW, kPanelH, Rgb(36, 36, 48));
  for (const auto& [level, m] : means) {
    const int h = int(std::lround(kPanelH * std::min(1.0, m.*field / most)));
    chart.FillRect(left + (level - 1) * kBarW, bottom - h, kBarW - 1, h, colour);
  }
  if (!letters.Ok()) return;
  int baseline = 0;
  chart.Draw(letters.Line(title, 13, Rgb(230, 220, 200), baseline), left, top + 4);
  chart.Draw(letters.Line(mostLabel, 10, Rgb(180, 180, 190), baseline), 6, top + kTitleH);
  chart.Draw(letters.Line("0", 10, Rgb(180, 180, 190), baseline), 6, bottom - 12);
}

}  // namespace

bool DrawDifficultyChart(const std::string& figuresPath, Canvas& chart) {
  std::map<int, LevelMeans> means;
  if (!ReadMeans(figuresPath, means)) return false;
  const Lettering letters(kTextFontPath);
  const int panel = kTitleH + kPanelH + 20;
  chart = Canvas(kMargin + kLevels * kBarW + 40, 4 * panel + 40);
  chart.FillRect(0, 0, chart.Width(), chart.Height(), Rgb(24, 24, 32));
  Panel(chart, letters, 10, "Difficulty score per level (mean of its four stages)", 25, "25",
        Rgb(160, 230, 130), means, &LevelMeans::Score);
  Panel(chart, letters, 10 + panel, "Least pushes", 20, "20", Rgb(110, 190, 250), means,
        &LevelMeans::Least);
  Panel(chart, letters, 10 + 2 * panel, "States searched before the targets (log10)", 7, "10^7",
        Rgb(250, 190, 100), means, &LevelMeans::LogStates);
  Panel(chart, letters, 10 + 3 * panel, "Traps along the best solution", 80, "80",
        Rgb(230, 110, 110), means, &LevelMeans::Traps);
  if (letters.Ok()) {
    int baseline = 0;
    for (const int level : {1, 20, 40, 60, 80, 100, 121}) {
      chart.Draw(letters.Line(std::to_string(level), 10, Rgb(180, 180, 190), baseline),
                 kMargin + (level - 1) * kBarW, chart.Height() - 24);
    }
  }
  return true;
}
