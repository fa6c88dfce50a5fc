// A fresh temporary folder that is the game's own folder (where it saves and keeps its records)
// for as long as the object lives; the folder the game had before is given back after.
#pragma once

#include <cstdio>
#include <cstring>

#include "MyGame.h"
#include "temp_folder.h"

class GameFolder : public TempFolder {
public:
  GameFolder() {
    memcpy(saved_, ThisGame.BaseDir, sizeof saved_);
    snprintf(ThisGame.BaseDir, sizeof ThisGame.BaseDir, "%s", Path.c_str());
  }
  ~GameFolder() { memcpy(ThisGame.BaseDir, saved_, sizeof saved_); }

private:
  char saved_[TOLVCore::kBaseDirSize] = {};
};
