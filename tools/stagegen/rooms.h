// Rooms for new stages, shaped like the designed stage 0: chambers joined by one-cell corridors,
// reaching across at least 14 columns and 10 rows, with pillars and dead-end alcoves, then four
// blocks and, where planned, holes in the narrow places.
#pragma once

#include "plan.h"
#include "random.h"
#include "layout.h"
#include "moves.h"
#include "search.h"

// Fills `room` with walls, holes and blocks (no targets yet); false when the carving missed the
// plan's size or shape, and the caller draws another.
bool MakeRoom(Random& rng, const StagePlan& plan, Rules::Stage& room);
