// The stepped asset loader: one step per update while LoadTo is nonzero, each followed by a
// loading-screen frame. The font, the engine logo and the jingle come first, so the loading screen
// has something to show while the rest comes in. A missing file leaves its slot empty and loading
// goes on; music is not loaded here but streamed when a stage starts.
#include "MyGame.h"

// Frame sizes the pictures are cut into.
static constexpr int kSmallFrame = 32;
static constexpr int kIconFrame = 64;
static constexpr int kMenuPicture = 512;
static constexpr int kLogoPicture = 1024;
static constexpr int kBackdropSide = 1024;

// Steps run in this order; the numbers between them are empty frames.
static constexpr int kStepJingle = 4;
static constexpr int kStepFirstTileSheet = 61;
static constexpr int kStepFirstLateEffect = 72;
static constexpr int kFirstLateEffect = 2, kLastLateEffect = 7;
// Empty steps before this one leave time for the jingle and the logo; the first empty step from
// here on ends loading.
static constexpr int kFirstStepThatEnds = 60;

int MyGame::LoadStep(int step) {
  if (step >= kStepFirstTileSheet && step < kStepFirstTileSheet + kTileSheets) {
    const int sheet = step - kStepFirstTileSheet + 1;
    LoadImgFull(kImgTileSheetBase + sheet, fstr("gfx%i-32", sheet), kSmallFrame);
    return 1;
  }
  if (step >= kStepFirstLateEffect &&
      step <= kStepFirstLateEffect + kLastLateEffect - kFirstLateEffect) {
    LoadSFX(kFirstLateEffect + step - kStepFirstLateEffect);
    return 1;
  }
  switch (step) {
    case 1: LoadFont(kImgFont, "entplain"); return 1;
    case 2: LoadImg(kImgEngineLogo, "TOLVLogo", kSmallFrame); return 1;
    case 3: LoadSFX(kSfxJingle); return 1;
    case kStepJingle: PlaySFX(kSfxJingle, 1); return 1;
    case 43: LoadImgFull(kImgIcons, "icons", kIconFrame); return 1;
    case 44: LoadImg(kImgParticles, "particles", kSmallFrame); return 1;
    case 45: LoadSFX(kSfxPush); return 1;
    case 46: LoadImgFull(kImgOptions, "options", kSmallFrame); return 1;
    case 47: LoadSFX(kSfxMove); return 1;
    case 48: LoadSFX(kSfxSelect); return 1;
    case 49: LoadImg(kImgMenuBack, "menu_back", kMenuPicture); return 1;
    case 50: LoadImg(kImgMenuFront, "menu_front", kMenuPicture); return 1;
    case 51: LoadImg(kImgLogo, "logo", kLogoPicture); return 1;
    case 52: CreateBuffer(kImgPlatformBackdrop, kBackdropSide); return 1;
    case 53: MakePlatBG(); return 1;
    case 60: LoadImgFull(kImgPlayer, "gfx", kSmallFrame); return 1;
    case 70: LoadImgFull(kImgMenuGrid, "menugrid", kIconFrame); return 1;
    // The push sound again, with the other play sounds.
    case 71: LoadSFX(kSfxPush); return 1;
    default: return 0;
  }
}

void MyGame::Loader() {
  const int performed = LoadTo;
  if (performed == 1) LoadStartMs = PaceMills();
  const int didSomething = LoadStep(performed);
  LoadTo += 1;
  LoadingScreen();
  if (performed >= kFirstStepThatEnds && !didSomething) {
    LoadTo = 0;
    // From the start of the first step to the end of the last.
    Debuglog(fstr("Loading took %i ms", PaceMills() - LoadStartMs));
    // A picture or sound refused shows as a gap on screen: the player is told where to look.
    if (!ASys.RefusedFiles.empty())
      ShowNotice(fstr("%i files could not be used: the log says why", int(ASys.RefusedFiles.size())));
  }
}
