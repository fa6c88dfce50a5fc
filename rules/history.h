// The undo and redo of play, kept once for the keys, the mouse wheel and show-me: the position
// each push was made from, with its direction, and a cursor among them. Undo steps the cursor
// back, redo forward; a new push cuts the redo branch, here and only here.
#pragma once

#include <vector>

#include "position.h"

namespace Rules {

class History {
 public:
  // One push of play: the position it was made from (the player on the cell it started from)
  // and its direction. Play(Before, Dir) makes it again.
  struct Entry {
    Position Before;
    int Dir = 0;
  };

  // Forgets every push and starts again from `start`, where undo with nothing left leads.
  void Reset(const Position& start);
  const Position& Start() const { return StartPosition; }

  // A new push, made from `before` in direction dir: whatever was undone can no longer be redone.
  void Pushed(const Position& before, int dir);
  // Steps back one push: the position before it, or nullptr when there is nothing to undo.
  const Position* Undo();
  // Steps forward over the latest undone push and returns it, or nullptr when there is none;
  // the caller makes it again with Play.
  const Entry* Redo();

  // Pushes that can be undone, and redone.
  int UndoDepth() const { return int(At); }
  int RedoDepth() const { return int(Entries.size() - At); }
  // The position `undos` undos lead back to (1: before the last push), for 1..UndoDepth().
  const Position& Back(int undos) const { return Entries[At - size_t(undos)].Before; }
  // The push the next redo makes, or nullptr.
  const Entry* NextRedo() const { return At < Entries.size() ? &Entries[At] : nullptr; }

 private:
  Position StartPosition;
  std::vector<Entry> Entries;
  size_t At = 0;  // entries before At are made; from At on they are undone, latest undo first
};

}  // namespace Rules
