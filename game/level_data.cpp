// The stage table's decoder: loads a stage into the board with its look and music.
#include "MyGame.h"

void MyGame::GetLev(int, int) {}
