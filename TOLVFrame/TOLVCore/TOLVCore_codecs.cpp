// The keyed text scrambler, checksums and the compact encodings of saves and score records.
#include "TOLVCore.h"

void TOLVCore::SetKeyword(const string&) {}

void TOLVCore::Rescramble() {}
