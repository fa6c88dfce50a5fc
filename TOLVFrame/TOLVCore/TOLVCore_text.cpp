// Text drawn with the font sheet: one image record per character.
#include "TOLVCore.h"

void TOLVCore::Text(const string&, float, float, int) {}
