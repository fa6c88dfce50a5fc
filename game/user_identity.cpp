// The user identity: three numbers made once on first start (the date, the time and a random
// number), kept in both save files, sent with scores and shown as an 18-letter code.
#include "MyGame.h"
#include "save_format.h"

using namespace SaveFormat;

// Draws thrown away after reseeding, so the identity's random part is not the seed's first draw.
static constexpr int kWarmUpDraws = 100;
static constexpr int kRandLow = 1000, kRandHigh = 9999;

void MyGame::NewUser() {
  Settings[kUserDate] = Date_Year() * 10000 + Date_Month() * 100 + Date_Day();
  Settings[kUserTime] = Time_Hour() * 10000 + Time_Minute() * 100 + Time_Second();
  SeedRnd();
  for (int i = 0; i < kWarmUpDraws; i++) Rnd(10);
  Settings[kUserRand] = int(Rnd(kRandLow, kRandHigh) + float((Mills() % 1000) * 10000));
  Settings[kUserCheck] =
      SettingsUserCheck(Settings[kUserDate], Settings[kUserTime], Settings[kUserRand]);
}

string MyGame::UserIdText() const {
  return Strip(SixDigitString(Settings[kUserDate], Settings[kUserTime], Settings[kUserRand]));
}
