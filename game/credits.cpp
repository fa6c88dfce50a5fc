// The credits roll and its lines.
#include "MyGame.h"

void MyGame::Credits() {}

void MyGame::AddDefaultCredits() {}
