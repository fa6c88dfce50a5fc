// Loading the settings file and the save file at start-up.
#include "MyGame.h"

void MyGame::Load() {}
