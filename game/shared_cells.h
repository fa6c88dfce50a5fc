// Every Settings id and every KeyLatch cell the game uses, with the screen that owns it. Screens
// share the two tables, and some cells are deliberately shared by screens that are never active
// at once (cell 10 is play's undo latch, the grid's and pause menu's confirm latch and the title's
// repeat countdown). A new setting or latch takes a free number from here.
#pragma once

// Settings: ids below 100 go to the settings file, the rest to the save file.
namespace SettingId {
inline constexpr int kSfxVolume = 0;        // options
inline constexpr int kMusicVolume = 1;      // options
inline constexpr int kInvertY = 10;         // options; the input poll reads it
inline constexpr int kOverscan = 20;        // options
inline constexpr int kDebugStats = 22;      // options and title
inline constexpr int kMotionReduction = 23; // options
inline constexpr int kUserDate = 24;        // user identity, 24..27
inline constexpr int kUserTime = 25;
inline constexpr int kUserRand = 26;
inline constexpr int kUserCheck = 27;
inline constexpr int kName = 50;            // name entry: 50..55, two letter codes each
inline constexpr int kPlays = 100;          // levels started
inline constexpr int kSelectedLevel = 101;  // level grid
inline constexpr int kGridX = 102;          // level grid cursor
inline constexpr int kGridY = 103;
inline constexpr int kSavedUserDate = 124;  // the save file's copy of the user identity, 124..127
inline constexpr int kSavedUserTime = 125;
inline constexpr int kSavedUserRand = 126;
inline constexpr int kSavedUserCheck = 127;
}  // namespace SettingId

// KeyLatch cells, grouped by owner.
namespace LatchCell {
// Options
inline constexpr int kOptionsVertical = 0;
inline constexpr int kOptionsPress = 2;
inline constexpr int kOptionsHorizontal = 5;
inline constexpr int kOptionsBack = 15;
inline constexpr int kOptionsEscape = 99;
// Pause menu
inline constexpr int kPauseLeftRight = 1;
inline constexpr int kPauseConfirm = 10;
inline constexpr int kPauseResume = 11;
// Redefine keys
inline constexpr int kRedefineNav = 2;
inline constexpr int kCaptureMode = 66;  // 0 menu, 1 wait, 2 capturing
// Name entry
inline constexpr int kNameRepeatCountdown = 2;
inline constexpr int kNameSlot = 3;
inline constexpr int kNameRepeatDelay = 4;
inline constexpr int kNameAction = 11;
// End banner
inline constexpr int kBannerCursorRepeat = 5;
// Level grid
inline constexpr int kGridRepeatCountdown = 5;
inline constexpr int kGridRepeatDelay = 6;
inline constexpr int kGridConfirm = 10;
inline constexpr int kGridBack = 11;
inline constexpr int kGridPointer = 100;
// Play
inline constexpr int kPlayUndo = 10;
inline constexpr int kPlaySkip = 12;
inline constexpr int kPlayHint = 13;
inline constexpr int kPlayRedo = 14;
// Title
inline constexpr int kTitleRepeatCountdown = 10;
inline constexpr int kTitleRepeatDelay = 11;
inline constexpr int kTitleConfirm = 20;
inline constexpr int kTitleEscape = 99;
inline constexpr int kTitlePointer = 110;
inline constexpr int kTitlePointerBlock = 120;
// Credits
inline constexpr int kCreditsExit = 15;
inline constexpr int kCreditsFirstTouch = 101;
// Main loop; the first lesson's skip shares it (the lesson has no pause)
inline constexpr int kPauseKey = 98;
// Level files ("Play a File")
inline constexpr int kFileVertical = 150;
inline constexpr int kFileConfirm = 151;
inline constexpr int kFileBack = 152;
inline constexpr int kFilePointer = 153;
inline constexpr int kFileEdit = 154;
// Stage editor
inline constexpr int kEditorPointer = 160;
}  // namespace LatchCell
