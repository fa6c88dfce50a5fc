// The scrolling tile backdrop that the options, credits, name-entry and redefine-keys screens share.
#include "MyGame.h"

void MyGame::MakePlatBG() {}

void MyGame::AddPlatBG() {}
