// The redefine-keys screen and the default key bindings.
#include "MyGame.h"

void MyGame::RedefineKeys() {}

void MyGame::KeyDefaults() {}
