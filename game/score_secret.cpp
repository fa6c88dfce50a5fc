// The identity's secret from the score server, in "Secret_576_Plintor_2.sav" beside the save
// file and written through the crash-safe file layer: the game's own file, apart from the two
// the design fixes. A missing or damaged file, or one of another identity, means no secret yet.
#include "MyGame.h"
#include "save_format.h"

namespace {

constexpr int kSecretMagic = 0x31434553;  // "SEC1"

uint32_t FoldCheck(uint32_t check, int v) {
  return (check ^ uint32_t(v)) * 16777619u + 0x9e3779b9u;
}

bool IsSecret(const string& secret) {
  if (secret.size() != size_t(ScoreProtocol::kSecretLength)) return false;
  for (char c : secret) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

}  // namespace

string MyGame::SecretFileName() const {
  // The save file's name with its first word changed, so both follow the title alike.
  return "Secret" + SaveFileName().substr(SaveFileName().find('_'));
}

void MyGame::LoadScoreSecret() {
  ScoreSecretLoaded = 1;
  ScoreSecret.clear();
  ScoreSecretOwner.clear();
  if (!ReadFile(SecretFileName())) return;
  uint32_t check = 2166136261u;
  const auto next = [&check]() {
    const int v = ReadInt();
    check = FoldCheck(check, v);
    return v;
  };
  const bool marked = next() == kSecretMagic;
  const int date = next(), time = next(), rand = next();
  string secret;
  for (int i = 0; i < ScoreProtocol::kSecretLength; i++) secret += char(next());
  const uint32_t expected = check;
  const bool sound = marked && uint32_t(ReadInt()) == expected && IsSecret(secret);
  CloseFile();
  if (!sound) {
    Debuglog("Score secret damaged - asking for a new one");
    return;
  }
  ScoreSecret = secret;
  ScoreSecretOwner = Strip(SixDigitString(date, time, rand));
}

void MyGame::ScoreSecretBit() {
  if (ScoreSecretPending == 0 || SavePending != 0) return;
  if (FileBusy(SecretFileName(), 0) || !WriteFile(SecretFileName(), 0)) return;
  ScoreSecretPending = 0;
  uint32_t check = 2166136261u;
  const auto put = [&check](int v) {
    WriteInt(v);
    check = FoldCheck(check, v);
  };
  put(kSecretMagic);
  put(Settings[SaveFormat::kUserDate]);
  put(Settings[SaveFormat::kUserTime]);
  put(Settings[SaveFormat::kUserRand]);
  for (char c : ScoreSecret) put(c);
  WriteInt(int(check));
  CloseFile();
}

string MyGame::SecretToSend() const {
  const bool onDisk = ScoreSecretPending == 0 && !ScoreSecret.empty();
  return onDisk && ScoreSecretOwner == UserIdText() ? ScoreSecret : string();
}

void MyGame::TakeScoreSecret(const string& secret) {
  if (!IsSecret(secret) || (secret == ScoreSecret && ScoreSecretOwner == UserIdText())) return;
  ScoreSecret = secret;
  ScoreSecretOwner = UserIdText();
  ScoreSecretPending = 1;
}
