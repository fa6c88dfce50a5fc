// The stepped asset loader: one step per update while LoadTo is nonzero, with the loading screen.
#include "MyGame.h"

void MyGame::Loader() { LoadTo = 0; }
