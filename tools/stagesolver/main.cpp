// Command-line stage solver: prints the least number of pushes for one layout, or checks every
// row of a stage table file (rows written `{allowance, "layout"},`) against its allowance.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "layout.h"
#include "moves.h"
#include "search.h"

namespace {

const char* const kUsage =
    "usage: stagesolver LAYOUT [ALLOWANCE]\n"
    "       stagesolver --table FILE [FIRST [LAST]]\n"
    "Prints the least number of pushes that solves a stage (searching up to ALLOWANCE pushes,\n"
    "default 24), the states the search visited and the pushes of one best solution.\n"
    "With --table, checks each stage of a stage table file and exits non-zero if any stage\n"
    "breaks the format rules or cannot be solved within its allowance.\n";

// Indexed by PushStep::Dir, so the names follow the solver's direction numbering, 0 to 3.
const char* const kDirNames[4] = {"up", "right", "down", "left"};

// Exit codes: 2 when the layout breaks the format rules, 1 when no solution fits within the
// allowance, 0 when solved.
int SolveOne(const std::string& layout, int allowance) {
  Rules::Stage stage;
  std::string why;
  if (!Rules::DecodeStage(layout, stage, &why)) {
    std::printf("format: %s\n", why.c_str());
    return 2;
  }
  std::printf("%s", Rules::DrawStage(stage).c_str());
  const Rules::Solution s = Rules::Solve(stage, allowance);
  std::printf("states visited: %zu\n", s.StatesVisited);
  // A negative MinPushes means the search ended without reaching the goal.
  if (s.MinPushes < 0) {
    std::printf("no solution within %d pushes\n", allowance);
    return 1;
  }
  std::printf("least pushes: %d\n", s.MinPushes);
  for (const Rules::PushStep& p : s.Pushes) {
    std::printf("  from (%d, %d) push %s\n", p.X, p.Y, kDirNames[p.Dir]);
  }
  return 0;
}

int CheckTable(const char* path, int first, int last) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    return 2;
  }
  // A row is a brace holding a number and a quoted layout with no quote inside, followed by a
  // comma. Lines that do not match, such as declarations or comments, are skipped and not counted.
  const std::regex row(R"re(^\s*\{\s*(\d+)\s*,\s*"([^"]*)"\s*\},)re");
  std::string line;
  int stageNumber = 0;
  int failures = 0;
  const auto began = std::chrono::steady_clock::now();
  std::printf("stage allowance least states\n");
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    // Every matching row takes the next number, even outside FIRST..LAST. Numbers therefore match
    // the row's place in the table, and the closing count covers all rows read.
    const int number = stageNumber++;
    if (number < first || number > last) continue;
    const int allowance = std::atoi(m[1].str().c_str());
    Rules::Stage stage;
    std::string why;
    // When decoding fails the search is skipped, and `why` holds the reason printed after FAIL.
    const bool formatOk = Rules::DecodeStage(m[2].str(), stage, &why);
    const Rules::Solution s =
        formatOk ? Rules::Solve(stage, allowance) : Rules::Solution{};
    // A stage passes only if it decodes, has a solution within its allowance, and that allowance
    // lies in the allowed range. A solvable stage with an out-of-range allowance still fails.
    const bool ok = formatOk && s.MinPushes >= 0 && allowance >= Rules::kMinAllowance &&
                    allowance <= Rules::kMaxAllowance;
    failures += ok ? 0 : 1;
    std::printf("%5d %9d %5d %6zu%s%s\n", number, allowance, s.MinPushes, s.StatesVisited,
                ok ? "" : "  FAIL ", why.c_str());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("%d stages read, %d failing, %.2f s\n", stageNumber, failures, seconds);
  // Any failing row gives exit code 1; an unreadable file has already returned 2.
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--table") {
    const int first = argc >= 4 ? std::atoi(argv[3]) : 0;
    // Without LAST, every row from FIRST on is checked; atoi on a non-number gives 0.
    const int last = argc >= 5 ? std::atoi(argv[4]) : 1 << 30;
    return CheckTable(argv[2], first, last);
  }
  // Without --table, one or two arguments are allowed, and a first argument starting with '-' is
  // treated as an unknown option.
  if (argc < 2 || argc > 3 || argv[1][0] == '-') {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  // Depths are kept in a byte, and no stage needs more than the largest allowance.
  const int allowance = argc == 3 ? std::clamp(std::atoi(argv[2]), 0, Rules::kMaxAllowance)
                                  : Rules::kMaxAllowance;
  return SolveOne(argv[1], allowance);
}
