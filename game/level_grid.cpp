// The level-select grid: levels laid out as a spiral around level 1.
#include "MyGame.h"

void MyGame::Menu_Grid_576(int, int) {}
