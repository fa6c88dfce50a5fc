// The pause menu that replaces play until the player resumes or quits.
#include "MyGame.h"

void MyGame::PauseMenu() {}
