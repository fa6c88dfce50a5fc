// The formatting pool and the engine log. fstr formats into 30 rotating 16 KiB slots, so a
// result stays valid for the next 29 formatting calls; callers that keep a text copy it. Every
// engine message is one numbered line on standard output.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "TOLVCore.h"

static char Tempstr[TOLVCore::kTempSlots][TOLVCore::kTempSize];
static int TempstrUse = 0;
static int DebugMessages = 0;

// Only the start of a slot is cleared: the formatted text terminates itself.
static constexpr int kClearedBytes = 1023;

static char* NextSlot() {
  TempstrUse = (TempstrUse + 1) % TOLVCore::kTempSlots;
  memset(Tempstr[TempstrUse], 0, kClearedBytes);
  return Tempstr[TempstrUse];
}

char* TOLVCore::fstr(const char* fmt, ...) {
  char* slot = NextSlot();
  va_list args;
  va_start(args, fmt);
  vsnprintf(slot, kTempSize, fmt, args);
  va_end(args);
  return slot;
}

void TOLVCore::tstr(const char* fmt, ...) {
  char* slot = NextSlot();
  va_list args;
  va_start(args, fmt);
  vsnprintf(slot, kTempSize, fmt, args);
  va_end(args);
}

int TOLVCore::Debuglog(const string& s) {
  DebugMessages += 1;
  printf("% 8i> %s\n", DebugMessages, s.c_str());
  return 1;
}
