// The title menu over the menu backdrop and logo, and the title-row widget.
#include "MyGame.h"

void MyGame::Menu_Background() {}

void MyGame::Menu_Start() {}

int MyGame::MainMenuOpt(int, const std::string&, float) { return -1; }
