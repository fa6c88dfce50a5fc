// Sound effects as the game calls them: numbered WAV files of the data folder loaded into slots,
// and played at the effect volume with a small random pitch change unless a pitch is given.
#include <cctype>

#include "TOLVCore.h"
#include "TOLVSys.h"

// Loads WAV files into numbered effect slots from the game's audio folder and plays them through
// ASys.PlayWAV, with volume scaled by SFXVol. Each PlaySFX overload fills in defaults and ends in
// PlayWAV. A call without a pitch draws one from tRnd, which leaves the seeded Rnd sequence as it
// was.
static constexpr float kPitchSpreadLo = 0.8f;
static constexpr float kPitchSpreadHi = 1.2f;

// Matches the suffix in three spellings: as given, with the first letter after the dot
// capitalised, or fully upper case. For ".ogg" that is ".ogg", ".Ogg" and ".OGG"; ".oGg" does not
// match.
bool TOLVCore::HasAudioExtension(const string& name, const string& ext) {
  string capital = ext;
  string upper = ext;
  for (size_t i = 1; i < ext.size(); ++i) upper[i] = char(toupper(ext[i]));
  if (capital.size() > 1) capital[1] = upper[1];
  for (const string& e : {ext, capital, upper})
    if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  return false;
}

string TOLVCore::ForwardSlashes(string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

void TOLVCore::LoadSFX(int slot) {
  Debuglog(fstr("Load SFX   : %i", slot));
  // %02i pads to two digits, so slot 7 reads "07.wav" and slot 123 reads "123.wav".
  ASys.GetWAV(slot, fstr("%s/Data/%i/audio/%02i.wav", BaseDir, GameNum, slot));
}

void TOLVCore::LoadSFX(int slot, const string& name) {
  Debuglog(fstr("Load Wave %s to %i", name.c_str(), slot));
  const string file = ForwardSlashes(name);
  // A name without ".wav" in one of the matched spellings gets it appended.
  const string path = HasAudioExtension(file, ".wav")
                          ? fstr("%s/Data/%i/audio/%s", BaseDir, GameNum, file.c_str())
                          : fstr("%s/Data/%i/audio/%s.wav", BaseDir, GameNum, file.c_str());
  ASys.GetWAV(slot, path.c_str());
}

void TOLVCore::PlaySFX(int slot) { PlaySFX(slot, tRnd(kPitchSpreadLo, kPitchSpreadHi)); }

void TOLVCore::PlaySFX(int slot, float pitch) { ASys.PlayWAV(slot, pitch, SFXVol, 0, 0); }

void TOLVCore::PlaySFX(int slot, float pitch, float vol) { PlaySFX(slot, pitch, vol, 0, 0); }

void TOLVCore::PlaySFX(int slot, float pitch, float vol, float pan) {
  PlaySFX(slot, pitch, vol, pan, 0);
}

void TOLVCore::PlaySFX(int slot, float pitch, float vol, float pan, int loop) {
  ASys.PlayWAV(slot, pitch, SFXVol * vol, pan, loop);
}
