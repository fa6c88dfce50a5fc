// Notices: short lines across the bottom of the screen that tell the player what the log says of
// their files (progress that could not be saved and why, a save restored or rebuilt, a second
// copy that saves nothing, a level file or picture refused). Each stays for a few seconds over
// whatever screen runs; a line already showing is not added twice.
#include <algorithm>

#include "MyGame.h"

namespace {

constexpr float kNoticeFrames = 360;  // six seconds at 60 updates a second
constexpr size_t kMostNoticeLines = 4;
constexpr float kNoticeSize = 0.6f;
constexpr float kNoticeLineHeight = 20;
constexpr float kNoticeBottomRoom = 48;
constexpr float kNoticePad = 8;
constexpr float kNoticePlateShade = 16, kNoticePlateAlpha = 0.85f;
constexpr float kNoticeInk[3] = {255, 214, 120};

}  // namespace

void MyGame::ShowNotice(const string& text) {
  Debuglog(fstr("Notice: %s", text.c_str()));
  NoticeTimer = kNoticeFrames;
  if (std::find(NoticeLines.begin(), NoticeLines.end(), text) != NoticeLines.end()) return;
  NoticeLines.push_back(text);
  if (NoticeLines.size() > kMostNoticeLines) NoticeLines.erase(NoticeLines.begin());
}

void MyGame::NoteWriteFailure() {
  ShowNotice("Progress could not be saved: " + WriteFailureReason());
}

void MyGame::NoticeStep() {
  if (NoticeLines.empty()) return;
  NoticeTimer -= FrameScale;
  if (NoticeTimer <= 0) {
    NoticeLines.clear();
    return;
  }
  float width = 0;
  ResetDraw();
  SetSize(kNoticeSize);
  for (const string& line : NoticeLines) width = std::max(width, StringWidth(line));
  const float height = kNoticeLineHeight * float(NoticeLines.size());
  const float top = ScreenH - kNoticeBottomRoom - height;
  ResetDraw();
  SetCol(kNoticePlateShade, kNoticePlateShade, kNoticePlateShade, kNoticePlateAlpha);
  Rect(ScreenW / 2, top + height / 2, width + 2 * kNoticePad, height + kNoticePad);
  SetCol(kNoticeInk[0], kNoticeInk[1], kNoticeInk[2]);
  SetSize(kNoticeSize);
  for (size_t i = 0; i < NoticeLines.size(); ++i)
    Text(ScreenW / 2, top + kNoticeLineHeight * (float(i) + 0.5f), NoticeLines[i], 1);
}
