// Figures of a stage's room that the stage set promises: how big the player's region is, how far
// it spans, how irregular it is (corridors, dead-end alcoves, free-standing pillars), and a key
// that is the same for a room and its mirror images, so alike rooms can be found.
#pragma once

#include <string>

#include "stage.h"

namespace Rules {

struct RoomFigures {
  int Cells = 0;    // cells reachable from the start through anything but wall, holes included
  int Columns = 0;  // columns and rows the region spans
  int Rows = 0;
  int Corridors = 0;  // region cells open only to two opposite sides
  int Alcoves = 0;    // region cells open to one side only
  int Pillars = 0;    // wall cells not joined to the outer wall
  int Holes = 0;
  double Fill = 0;  // region cells over the area of its bounding box
};

RoomFigures MeasureRoom(const Stage& stage);

// The room's walls as text, the least of the room and its three mirror images (left-right,
// top-bottom, both); two stages alike up to mirroring have the same key.
std::string MirrorKey(const Stage& stage);

}  // namespace Rules
