// The layouts of the two save files and their checksums, shared by the saver and the loader.
// Settings.sav: Settings ids 0..99, then the 64 binding slots of each of the 16 virtual keys.
// Save file: Settings ids 100..199 and their block checksum, then the progress table with a
// group checksum after every entry whose index % 37 is 1, and a last one over the final 20.
// All ints are 32-bit little-endian; neither file has a header.
#pragma once

#include <vector>

#include "TOLVCore.h"
#include "TOLVSys.h"
#include "shared_cells.h"

namespace SaveFormat {

inline constexpr const char kSettingsFile[] = "Settings.sav";
inline constexpr int kSettingsFileBytes = 4496;
inline constexpr int kSaveFileBytes = 90788;
inline constexpr int kProgressInts = 22000;
inline constexpr int kSettingsCount = 200;

// What ReadInt gives past the end of a file; stored checksums of this value match anything.
inline constexpr int kNoValue = TOLVCore::kNoValue;

// Settings ids below this go to the settings file, the rest to the save file.
inline constexpr int kSettingsInFile = 100;
inline constexpr int kBindingSlots = TOLVSys::kBindingSlots;
inline constexpr int kVirtualKeys = TOLVSys::kVirtualKeys;

// Byte offsets in the save file.
inline constexpr int kProgressAt = 404;
inline constexpr int kFirstGroupAt = 416;
inline constexpr int kGroupBytes = 152;
inline constexpr int kGroupSpan = 37;

// Settings ids of the user identity, and the save file's copy of them.
inline constexpr int kUserDate = SettingId::kUserDate;
inline constexpr int kUserTime = SettingId::kUserTime;
inline constexpr int kUserRand = SettingId::kUserRand;
inline constexpr int kUserCheck = SettingId::kUserCheck;
inline constexpr int kSavedUserDate = SettingId::kSavedUserDate;
inline constexpr int kSavedUserTime = SettingId::kSavedUserTime;
inline constexpr int kSavedUserRand = SettingId::kSavedUserRand;
inline constexpr int kSavedUserCheck = SettingId::kSavedUserCheck;

// The checksum weights, taken afresh for each save and load from the user ID and game number.
struct Coefficients {
  int K1, K2, K3;
};
Coefficients CoefficientsFor(int userDate, int userTime, int gameNum);

// One step of the block checksum of Settings ids 100..199; every value counts, zeros included.
int FoldBlock(int c, const Coefficients& k, int gameNum, int id, int v);
// One step of a group checksum of the progress table; entries of 0 leave it unchanged.
int FoldGroup(int c, const Coefficients& k, int gameNum, int index, int v);
// True after the progress entries that a group checksum follows.
inline bool EndsGroup(int index) { return index % kGroupSpan == 1; }

// The check value each file keeps beside the identity (the two take the moduli in different
// pairings).
int SettingsUserCheck(int userDate, int userTime, int userRand);
int SaveUserCheck(int userDate, int userTime, int userRand);

// A user identity: the date, the time and the random number it was made from.
struct Identity {
  int Date = 0, Time = 0, Rand = 0;
  bool Empty() const { return Date == 0 && Time == 0 && Rand == 0; }
  bool operator==(const Identity& o) const {
    return Date == o.Date && Time == o.Time && Rand == o.Rand;
  }
  bool operator!=(const Identity& o) const { return !(*this == o); }
};
// The identity in the three settings ids from `first` (24, or 124 for the save file's copy).
Identity IdentityAt(const int* settings, int first);
// The save file's copy (ids 124..127), when its check value holds; empty otherwise.
Identity SavedIdentity(const int* settings);

// What reading a save file found.
struct SaveRead {
  bool Failed = false;  // a progress group failed its checksum, or the file is cut short
  bool Short = false;   // fewer bytes than the layout holds
  // The user whose identity the checksums were worked out with.
  Identity Writer;
};
// Reads a save file's bytes into `settings` (all 200 ids; 100..199 are read, the rest tell whose
// identity to check against when the file's own copy fails) and `progress` (kProgressInts). An
// int past the end reads as no value and leaves what was there. Its checksums are worked out
// with the identity the file was written for, its own copy of it when that copy holds.
SaveRead ReadSaveBytes(const std::vector<unsigned char>& bytes, int gameNum, int* settings,
                       int* progress);

}  // namespace SaveFormat
