// Keys named on screen: every action the screens offer says which key or pad button does it, read
// from the current bindings, so a player who rebound the keys reads the keys they chose.
#include "MyGame.h"

// Key names come bracketed for the key lists ("[ Z ]"); a label wants the bare name.
static string BareKeyName(const string& name) {
  const bool bracketed = name.size() > 4 && name.compare(0, 2, "[ ") == 0 &&
                         name.compare(name.size() - 2, 2, " ]") == 0;
  return bracketed ? name.substr(2, name.size() - 4) : name;
}

string MyGame::BoundKeyName(int virtualKey, const string& fallback) {
  string padButton;
  for (int slot = TOLVCore::kFirstBindingSlot; slot <= TOLVCore::kNewestBindingSlot; ++slot) {
    const int code = KeyValue(virtualKey, slot);
    if (code <= 0) continue;
    const string name = KeyName(code);
    if (code >= TOLVCore::kFirstPadCode) {
      // "N/A": a button of a pad that is not plugged in.
      if (padButton.empty() && name != "N/A") padButton = name;
      continue;
    }
    return BareKeyName(name);
  }
  return padButton.empty() ? fallback : padButton;
}

string MyGame::KeyedLabel(int virtualKey, const string& action) {
  const string key = BoundKeyName(virtualKey, "");
  return key.empty() ? action : key + " " + action;
}
