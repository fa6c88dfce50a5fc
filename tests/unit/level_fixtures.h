// Hand-made levels for the level-file and stage-editor tests, each the smallest that shows its
// case.
#pragma once

// One push right puts every block on the target beside it.
const char* const kOnePush =
    "######\n"
    "#@$.##\n"
    "# $.##\n"
    "# $.##\n"
    "# $.##\n"
    "######\n";

// The targets lie behind walls the blocks can never pass.
const char* const kWalledOff =
    "#########\n"
    "#@$$$$ ##\n"
    "#      ##\n"
    "#########\n"
    "#....####\n"
    "#########\n";

// Two pushes: the blocks go right twice.
const char* const kTwoPushes =
    "#######\n"
    "#@$ .##\n"
    "# $ .##\n"
    "# $ .##\n"
    "# $ .##\n"
    "#######\n";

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
