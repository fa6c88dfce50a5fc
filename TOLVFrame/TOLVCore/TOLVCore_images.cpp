// Loading pictures, sprite sheets and the font by name from the game's data folder. The name is
// resolved here; the pixel work happens in the platform layer's loader (TOLVSys_images.cpp).
#include <string>

#include "TOLVCore.h"
#include "TOLVSys.h"

static constexpr int kFontFrameSize = 32;

// ".png" is added unless the name already ends with it.
static string ImagePath(const char* baseDir, int gameNum, const string& name) {
  const string ending = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  const bool hasExtension = ending == ".png" || ending == ".Png" || ending == ".PNG";
  return string(baseDir) + "/Data/" + std::to_string(gameNum) + "/" + name +
         (hasExtension ? "" : ".png");
}

// "gfx\tiles" and "gfx/tiles" name the same file.
static string Slashed(string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

void TOLVCore::LoadImg(int slot, const string& name, int frameSize) {
  const string file = Slashed(name);
  Debuglog(fstr("Load Image : %s ", file.c_str()));
  const int fs = frameSize > 0 ? frameSize : 0;
  ASys.GetPNG(slot, ImagePath(BaseDir, GameNum, file).c_str(), unsigned(fs));
}

void TOLVCore::LoadFont(int slot, const string& name) {
  const string file = Slashed(name);
  Debuglog(fstr("Load Font  : %s ", file.c_str()));
  ASys.GetPNG(slot, ImagePath(BaseDir, GameNum, file).c_str(), kFontFrameSize);
  ASys.FontSlot = slot;
}
