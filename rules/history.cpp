// The history's three moves. Entries from the cursor on are the redo branch; Pushed is the one
// place it is cut.
#include "history.h"

namespace Rules {

void History::Reset(const Position& start) {
  StartPosition = start;
  Entries.clear();
  At = 0;
}

void History::Pushed(const Position& before, int dir) {
  Entries.resize(At);
  Entries.push_back({before, dir});
  At = Entries.size();
}

const Position* History::Undo() {
  if (At == 0) return nullptr;
  At -= 1;
  return &Entries[At].Before;
}

const History::Entry* History::Redo() {
  if (At == Entries.size()) return nullptr;
  At += 1;
  return &Entries[At - 1];
}

}  // namespace Rules
