// The desktop icon: the logo's crate with its blue "2", as a set of PNGs at the usual icon-theme
// sizes and one scalable SVG. It belongs to the installed game, not to the data folder it loads.
#pragma once
#include <string>

#include "Canvas.h"

// Icon-theme sizes in pixels, smallest first, as the build installs them.
inline constexpr int kAppIconSizes[] = {PLINTOR_ICON_SIZES};

// The icon at side x side pixels.
Canvas MakeAppIcon(int side);
// The icon as an SVG of crisp pixel squares, so it scales without blurring its pixel art.
std::string AppIconSvg();
// Writes icon-<size>.png for every size and icon.svg into folder; false (after saying why) on
// failure.
bool WriteAppIcons(const std::string& folder);
