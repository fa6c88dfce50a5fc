// Hand-made levels for the level-file tests, each the smallest that shows its case.
#pragma once

// Placed in the middle of the board, its wall covers the board's centre; three pushes right
// solve it.
const char* const kWallAtTheCentre =
    "#########\n"
    "#@$  .  #\n"
    "# $  .  #\n"
    "#       #\n"
    "#   #   #\n"
    "# $  .  #\n"
    "# $  .  #\n"
    "#########\n";

// Far more pushes than any built-in stage allows: one block travels a snake of three lanes while
// the other three sit on their targets walled in. A wall covers the board's centre here too.
const char* const kLongLevel =
    "#########################\n"
    "#                       #\n"
    "#@$                     #\n"
    "#                       #\n"
    "#####################   #\n"
    "#                       #\n"
    "#                       #\n"
    "#                       #\n"
    "#   #####################\n"
    "#                       #\n"
    "# .                     #\n"
    "#                       #\n"
    "#########################\n"
    "#####*####*####*#########\n"
    "#########################\n";
