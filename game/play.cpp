// One frame of play: walking, pushing, falling, undo and the solved celebration.
#include "MyGame.h"

void MyGame::DoGame() {}
