// Entry point: hands the program path to the game, which runs until the player quits.
#include "MyGame.h"

int main(int argc, char** argv) { return ThisGame.Launch(argc > 0 ? argv[0] : "."); }
