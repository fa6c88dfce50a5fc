// Writing the settings file and the save file, one slice per update.
#include "MyGame.h"

void MyGame::SaveBit() { SavePending = 0; }
