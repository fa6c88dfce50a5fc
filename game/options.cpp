// The options screen: volumes, overscan, motion reduction and the other settings.
#include "MyGame.h"

void MyGame::Options() {}
