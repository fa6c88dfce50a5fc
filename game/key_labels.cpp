// Keys named on screen: every action the screens offer says which key or pad button does it, read
// from the current bindings, so a player who rebound the keys reads the keys they chose.
#include "MyGame.h"

// Key names come bracketed for the key lists ("[ Z ]"); a label wants the bare name.
static string BareKeyName(const string& name) {
  const bool bracketed = name.size() > 4 && name.compare(0, 2, "[ ") == 0 &&
                         name.compare(name.size() - 2, 2, " ]") == 0;
  return bracketed ? name.substr(2, name.size() - 4) : name;
}

static bool IsKeyboardCode(int code) { return code > 0 && code < TOLVCore::kFirstPadCode; }

string MyGame::BoundKeyName(int virtualKey, const string& fallback) {
  // A key the player bound is the one they will look for: the newest that is no default.
  for (int slot = TOLVCore::kNewestBindingSlot; slot >= TOLVCore::kFirstBindingSlot; --slot) {
    const int code = KeyValue(virtualKey, slot);
    if (IsKeyboardCode(code) && !IsDefaultKey(virtualKey, code)) return BareKeyName(KeyName(code));
  }
  string padButton;
  for (int slot = TOLVCore::kFirstBindingSlot; slot <= TOLVCore::kNewestBindingSlot; ++slot) {
    const int code = KeyValue(virtualKey, slot);
    if (code <= 0) continue;
    const string name = KeyName(code);
    if (IsKeyboardCode(code)) return BareKeyName(name);
    // "N/A": a button of a pad that is not plugged in.
    if (padButton.empty() && name != "N/A") padButton = name;
  }
  return padButton.empty() ? fallback : padButton;
}

string MyGame::KeyedLabel(int virtualKey, const string& action) {
  const string key = BoundKeyName(virtualKey, "");
  return key.empty() ? action : key + " " + action;
}

string MyGame::HelpKeysLine() {
  const string hint = BoundKeyName(kHintKey, "");
  const string redo = KeyedLabel(kRedoKey, "Redo");
  if (hint.empty()) return redo;
  return fstr("%s Hint - hold %s Show me - %s", hint.c_str(), hint.c_str(), redo.c_str());
}
