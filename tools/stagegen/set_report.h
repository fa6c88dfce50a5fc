// The run's summary of the ordered set, printed when the table is written: per band of levels the
// figures the set promises (least pushes, search work per push, ideas new to the band, the most
// common combination of ideas, only-safe share, spare, floor with a purpose), and how the search
// work and difficulty rise along the play order.
#pragma once

#include <vector>

#include "play_order.h"

// `seats` holds positions 0 to the grid's last stage.
void ReportSet(const std::vector<SeatFigures>& seats);
