// Name entry: the player's online name, twelve 6-bit character codes kept two per setting in
// Settings 50 to 55, entered on reels so that a game pad is enough.
#include "MyGame.h"

static constexpr int kNameSetting = 50;
static constexpr int kNameLength = 12;
static const char kNameAlphabet[] =
    " -0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

void MyGame::EnterYourName() {}

std::string MyGame::ShowName() {
  std::string name;
  bool any = false;
  for (int i = 0; i < kNameLength; ++i) {
    const int packed = Settings[kNameSetting + i / 2];
    const int code = (i % 2 == 0 ? packed : packed >> 8) & 63;
    any = any || code != 0;
    name += kNameAlphabet[code];
  }
  return any ? name : "Enter Your Name";
}
