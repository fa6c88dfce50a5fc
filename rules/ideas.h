// The ideas a stage asks of its player, and its difficulty on one scale. An idea is a thing a
// player has to see (a wall pins a block, a push and its return shift one block, ...); each has one
// rule read off a solution's pushes, so a player reading a certificate can check it. A stage needs
// an idea when every best solution looked at shows it. Shared by the generator, the stage editor,
// the stage-set test and the docs (docs/ideas.md draws the smallest stage of each).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "search.h"
#include "stage.h"

namespace Rules {

enum class Idea {
  WallPin,        // a wall holds a block still while others move
  BlockHold,      // a block held by another block (itself held) stays while others move
  Lever,          // a push and its return leave one block a cell over and the rest back in place
  Overshoot,      // a block goes at least two cells one way, then comes back
  WrongWay,       // a push away from the goal that lets the player reach the next push
  WalkRound,      // the blocks stand in the player's way: the walk to a push goes round them
  HoleBarsWalk,   // a hole the player may not step on makes a walk longer
  OverHole,       // a block crosses a hole where the player cannot follow
  TargetRevisit,  // a block parked on a target must leave it again
  Reach,          // without the player the blocks would need fewer pushes: where you stand decides
};
constexpr int kIdeaCount = 10;

using IdeaSet = uint32_t;
constexpr IdeaSet IdeaBit(Idea idea) { return IdeaSet{1} << static_cast<int>(idea); }
constexpr bool HasIdea(IdeaSet set, Idea idea) { return (set & IdeaBit(idea)) != 0; }
int IdeaCountOf(IdeaSet set);

// A short name for tables ("pin", "lever", ...) and a sentence a player understands.
const char* IdeaName(Idea idea);
const char* IdeaSentence(Idea idea);
// The set's names joined by '+' ("pin+lever"), or "-" for none.
std::string IdeaNames(IdeaSet set);
// The inverse of IdeaNames; false on an unknown name.
bool ParseIdeaNames(const std::string& names, IdeaSet& set);

// The ideas one solution (its pushes from the stage's start) shows. Reach is a property of the
// stage, not of one solution, and never appears here.
IdeaSet IdeasOfLine(const Stage& stage, const std::vector<PushStep>& pushes);

struct StageIdeasResult {
  bool Solved = false;    // a solution within the allowance exists
  bool Complete = false;  // the searches finished within their state caps
  int LeastPushes = -1;
  IdeaSet Ideas = 0;  // shown by every best solution looked at
  int BestLines = 0;  // best solutions looked at (all of them when fewer than the cap)
  std::vector<PushStep> Best;  // the first best solution found
  int OnlySafe = 0;  // pushes of Best where, of two or more on offer, only that one still solves
  double OnlySafeShare = 0;  // ... over the least pushes
  size_t Visited = 0;  // states a plain breadth-first search visits before the first solution
  double WorkPerPush = 0;  // Visited to the power 1 / least pushes
  double Difficulty = 0;   // DifficultyOf the three above
};

// The weight of each idea on the difficulty scale: how hard it is to see.
int IdeaWeight(Idea idea);
// Difficulty on one scale: the weights of the ideas needed, plus 6 for a stage whose every push
// is the only safe choice, plus 3 for each doubling of the search work per push.
double DifficultyOf(IdeaSet ideas, double onlySafeShare, double workPerPush);

// Everything above for a stage and its push allowance. Runs in well under a second on a stage of
// the built-in set's size; a room so open that a search passes its cap comes back !Complete.
StageIdeasResult StageIdeas(const Stage& stage, int allowance);

// Every cell has a purpose: of the player's floor (region cells that are not holes), the share
// that some solution within the allowance uses (a block on it, a push from or onto it, or a best
// solution's walk across it), or that a trap on offer along a best solution puts a block on, or
// whose walling would lower the least pushes (the cell denies a shortcut). Heavier than
// StageIdeas: each unused cell costs a search.
double FloorWithPurpose(const Stage& stage, int allowance);

}  // namespace Rules
