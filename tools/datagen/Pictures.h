// Every picture of the data folder, one maker per family. Sheets are laid out as the engine cuts
// them: square frames in reading order. Tiles and sprites use a 3/4 view in which a board row is
// drawn 24 pixels below the one above, so each 32-pixel tile overlaps the next row by 8 pixels.
#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

// The dark outline every sprite, icon and glyph shares.
inline const Colour kInk = Rgb(20, 16, 28);

struct NamedPicture {
  std::string Name;  // file name without ".png"
  Canvas Picture;
};

// Tile sheets: six rows (looks) of six frames: floor, wall, target, boulder, hole, block.
constexpr int kTileSheets = 9;
constexpr int kTileLooks = 6;
constexpr int kTileFrames = 6;
constexpr int kTilePixels = 32;
Canvas MakeTileSheet(int sheetNumber);

// The player: per facing six frames (walk 0..2, push 3..5), then fallen and four celebration frames.
Canvas MakePlayerSheet();

// Front-end pictures.
Canvas MakeIconSheet();
Canvas MakeOptionIcons();
Canvas MakeMenuGrid();
Canvas MakeMenuBack();
Canvas MakeMenuFront();
Canvas MakeParticles();

// Title art, engine logo and the text font.
Canvas MakeLogo();
Canvas MakeEngineLogo();
Canvas MakeFontSheet();

// All of the above with their file names, in a fixed order.
std::vector<NamedPicture> AllPictures();

// One sheet showing every picture on a checkerboard, for reviewing the art at a glance.
Canvas MakeContactSheet(const std::vector<NamedPicture>& pictures);
