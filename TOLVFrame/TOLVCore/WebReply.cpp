// The framing of a score server's reply: bytes outside printable text, carriage return and line
// feed are skipped; the data starts after the data marker and ends before the end marker.
#include "WebReply.h"

#include <cstring>

#include "WebWire.h"

static bool IsReplyByte(unsigned char b) { return (b >= 32 && b <= 127) || b == '\r' || b == '\n'; }

static bool EndsWith(const std::string& text, const char* tail) {
  const size_t n = strlen(tail);
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

bool WebReply::Complete() const {
  return At == kAfterData || Received >= kMaxBytes || Collected.size() >= kMaxData;
}

void WebReply::Feed(const char* bytes, size_t count) {
  for (size_t i = 0; i < count && !Complete(); i++) {
    Received++;
    FeedByte(bytes[i]);
  }
}

void WebReply::FeedByte(char b) {
  if (!IsReplyByte(static_cast<unsigned char>(b))) return;
  Window += b;
  const size_t windowSize = sizeof WebWire::kDataMarker;
  if (Window.size() > windowSize) Window.erase(0, Window.size() - windowSize);
  if (At == kInData) Collected += b;
  if (At == kBeforeData && EndsWith(Window, WebWire::kDataMarker)) {
    At = kInData;
  } else if (At == kInData && EndsWith(Window, WebWire::kEndMarker)) {
    At = kAfterData;
    Collected.erase(Collected.size() - strlen(WebWire::kEndMarker));
  }
}
