// The loading screen shown while the stepped loader brings the assets in.
#include "MyGame.h"

void MyGame::LoadingScreen() {}
