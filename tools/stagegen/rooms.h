// Rooms for new stages in five styles: open halls with pillars, rings round a wall island, narrow
// mazes with a few loops, rooms joined by doors, and chambers joined by corridors. Each reaches
// across at least 13 columns and 9 rows around the start cell; then four blocks and, where
// planned, holes in the narrow places.
#pragma once

#include "plan.h"
#include "random.h"
#include "layout.h"
#include "moves.h"
#include "search.h"

constexpr int kMinColumns = 13, kMinRows = 9;

// Fills `room` with walls, holes and blocks (no targets yet); false when the carving missed the
// plan's size or shape, and the caller draws another.
bool MakeRoom(Random& rng, const StagePlan& plan, Rules::Stage& room);
