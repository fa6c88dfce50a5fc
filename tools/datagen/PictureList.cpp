// The list of every picture file of the data folder with its maker, in a fixed order.
#include "Pictures.h"

std::vector<NamedPicture> AllPictures() {
  std::vector<NamedPicture> list;
  list.push_back({"gfx", MakePlayerSheet()});
  list.push_back({"entplain", MakeFontSheet()});
  list.push_back({"logo", MakeLogo()});
  list.push_back({"TOLVLogo", MakeEngineLogo()});
  list.push_back({"menu_back", MakeMenuBack()});
  list.push_back({"menu_front", MakeMenuFront()});
  list.push_back({"particles", MakeParticles()});
  list.push_back({"icons", MakeIconSheet()});
  list.push_back({"options", MakeOptionIcons()});
  list.push_back({"menugrid", MakeMenuGrid()});
  for (int n = 1; n <= kTileSheets; ++n) list.push_back({"gfx" + std::to_string(n) + "-32", MakeTileSheet(n)});
  return list;
}
