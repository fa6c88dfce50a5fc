// Stage layouts: the run-length code the stage table, the certificates and the tools share. A
// layout lists cells column by column, 20 a column, one character a cell (0 floor, 1 wall,
// 2 target, 4 hole, 5 block, 7 block on a target); 'B'..'Z' stand for 2..26 walls and 'b'..'p'
// for 2..16 floors.
#pragma once

#include <string>

#include "stage.h"

namespace Rules {

// Expands the run letters of a layout; every other character stands for itself.
std::string ExpandLayout(const std::string& layout);

// The one decoder, for every kind of stage: the built-in table, the lesson, level files and test
// fixtures. `start` is the player's start cell (the board's centre for the built-in stages); the
// decoded stage has its player there. Returns false, with the reason in *why, when the layout
// breaks a rule every stage keeps: exactly 500 cells, only the cell characters 0 1 2 4 5 7, a
// wall ring, four blocks, four targets, floor or target at the start. A refused layout leaves no
// playable stage.
bool DecodeStage(const std::string& layout, Stage& stage, std::string* why, int start = CellAt(kStartX, kStartY));

// The shortest layout of a stage: the longest runs the code allows.
std::string EncodeLayout(const Stage& stage);

}  // namespace Rules
