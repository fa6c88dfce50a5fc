// The title menu over its scrolling backdrop.
#include "MyGame.h"

void MyGame::Menu_Background() {}

void MyGame::Menu_Start() {}
