// datagen: writes the data folder of Plintor 2 (pictures, font, sound effects and music).
// The output depends on nothing but this program, so every run writes the same bytes.
// The build runs it once per part, so the expensive music encoding can run in parallel.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "AppIcon.h"
#include "FileWriters.h"
#include "Lettering.h"
#include "Pictures.h"
#include "Sounds.h"

namespace {

// libvorbis quality: about 110 kbit/s stereo, clean for synthesised music and quick to encode.
constexpr float kMusicQuality = 0.3f;

void PrintUsage() {
  std::fprintf(stderr,
               "usage: datagen <output-folder> [all | pictures | effects | music <Track> | icons] "
               "[--contact-sheet <file.png>]\n");
}

bool WritePictures(const std::string& folder, const std::string& contactSheet) {
  // Without the font the text and the logos would come out blank: refuse rather than ship that.
  if (!Lettering(kBoldFontPath).Ok() || !Lettering(kTextFontPath).Ok()) return false;
  const std::vector<NamedPicture> pictures = AllPictures();
  bool ok = true;
  for (const NamedPicture& p : pictures) ok = WritePng(folder + "/" + p.Name + ".png", p.Picture) && ok;
  if (!contactSheet.empty()) ok = WritePng(contactSheet, MakeContactSheet(pictures)) && ok;
  return ok;
}

bool WriteEffects(const std::string& folder) {
  bool ok = true;
  for (const NamedEffect& e : AllEffects()) {
    char name[32];
    std::snprintf(name, sizeof name, "/audio/%02i.wav", e.Number);
    ok = WriteWav(folder + name, e.Samples, kSampleRate) && ok;
  }
  return ok;
}

bool WriteTrack(const std::string& folder, const std::string& name) {
  const StereoTrack track = ComposeTrack(name);
  if (track.Left.empty()) {
    std::fprintf(stderr, "datagen: no track named %s\n", name.c_str());
    return false;
  }
  return WriteOgg(folder + "/audio/" + name + ".ogg", track.Left, track.Right, kSampleRate, kMusicQuality);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, part = "all", track, contactSheet;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--contact-sheet" && i + 1 < argc) {
      contactSheet = argv[++i];
    } else if (folder.empty()) {
      folder = arg;
    } else if (arg == "music" && i + 1 < argc) {
      part = arg;
      track = argv[++i];
    } else if (arg == "all" || arg == "pictures" || arg == "effects" || arg == "music" ||
               arg == "icons") {
      part = arg;
    } else {
      PrintUsage();
      return 2;
    }
  }
  if (folder.empty()) {
    PrintUsage();
    return 2;
  }
  // The desktop icons go to a folder of their own: the data folder's layout is not theirs.
  const std::string made = part == "icons" ? folder : folder + "/audio";
  std::error_code error;
  std::filesystem::create_directories(made, error);
  if (error) {
    std::fprintf(stderr, "datagen: cannot create %s: %s\n", made.c_str(), error.message().c_str());
    return 1;
  }

  bool ok = true;
  if (part == "all" || part == "pictures") ok = WritePictures(folder, contactSheet) && ok;
  if (part == "all" || part == "effects") ok = WriteEffects(folder) && ok;
  if (part == "all" || (part == "music" && track.empty())) {
    for (const std::string& name : TrackNames()) ok = WriteTrack(folder, name) && ok;
  } else if (part == "music") {
    ok = WriteTrack(folder, track) && ok;
  }
  if (part == "icons") ok = WriteAppIcons(folder) && ok;
  return ok ? 0 : 1;
}
