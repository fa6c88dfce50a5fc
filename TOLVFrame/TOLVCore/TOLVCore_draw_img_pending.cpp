// Placeholder until the image drawing lands: DrawImg queues nothing yet.
#include "TOLVCore.h"

void TOLVCore::DrawImg(int, float, float, int) {}
