// The score page in a real browser: Debian's headless Chromium loads it from the real server,
// and the test reads back the DOM it built (the table's rows, a hostile name as text, the
// search) and a phone-sized screenshot (the table spans the screen, nothing is cut off).
#include <gtest/gtest.h>
#include <lodepng.h>
#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "score_server_process.h"
#include "score_store_seed.h"
#include "temp_folder.h"

#ifdef PLINTOR_SCORE_SERVER

namespace {

constexpr const char kChromium[] = "/usr/bin/chromium";
// A phone held upright.
constexpr unsigned kPhoneWidth = 390, kPhoneHeight = 844;

// The page's colours: the alternate rows and the text.
constexpr unsigned char kStripe[3] = {0xec, 0xe7, 0xdf};
constexpr int kDarkText = 0x60;

const char* const kHostileName = "<img src=x>";

// Runs headless Chromium with these extra arguments on `url`; returns what it printed.
std::string Chromium(const std::string& profile, const std::string& arguments,
                     const std::string& url) {
  const std::string command =
      std::string("timeout 90 ") + kChromium +
      " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
      " --disable-background-networking --disable-component-update --disable-sync"
      " --user-data-dir=" + profile + " " + arguments + " '" + url + "' 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  std::string text;
  char chunk[4096];
  size_t got = 0;
  while (out && (got = fread(chunk, 1, sizeof chunk, out)) > 0) text.append(chunk, got);
  if (out) pclose(out);
  return text;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

class ScorePageInBrowser : public ::testing::Test {
protected:
  void SetUp() override {
    if (access(kChromium, X_OK) != 0) GTEST_SKIP() << "Chromium is not installed (" << kChromium << ")";
    std::string error;
    {
      const std::unique_ptr<ScoreStore> store = OpenSqliteStore(Dir / "scores.sqlite", error);
      ASSERT_TRUE(store) << error;
      const long long now = std::time(nullptr);
      const char* names[] = {"ANNA", kHostileName, "Bo B 2-x", "CY", "Annabel", "DEE", "ED-209",
                             "Fay", "GUS", "Hal"};
      int i = 0;
      for (const char* name : names) {
        std::string padded = name;
        padded.resize(12, ' ');
        const int progress = 200 - 17 * i;
        ASSERT_TRUE(StoreAsIs(*store, {UserIdOf(20250101, 100000 + i, 1234567), padded, 0,
                                       {{progress, 1}}},
                              now - 3600 * i));
        i++;
      }
    }
    ASSERT_TRUE(Server.Start({"-d", Dir / "scores.sqlite"}));
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(Server.Port) + path;
  }

  TempFolder Dir;
  ScoreServerProcess Server;
};

TEST_F(ScorePageInBrowser, TheTableShowsEveryPlayerAndAHostileNameAsText) {
  const std::string dom = Chromium(Dir / "profile", "--dump-dom", Url("/"));
  ASSERT_NE(dom.find("<table>"), std::string::npos) << dom;
  EXPECT_EQ(Count(dom, "<tr>"), 11u) << "a head row and ten players";
  EXPECT_NE(dom.find("<td class=\"name\">&lt;img src=x&gt;</td>"), std::string::npos) << dom;
  EXPECT_EQ(dom.find("<img"), std::string::npos) << "the name became an element";
  EXPECT_NE(dom.find("<td class=\"rank\">1</td><td class=\"name\">ANNA</td><td>50 levels</td><td class=\"day\">"),
            std::string::npos)
      << dom;
  EXPECT_EQ(dom.find("<script"), std::string::npos);

  // The search form's own request, as the browser encodes it.
  const std::string found = Chromium(Dir / "profile", "--dump-dom", Url("/scores?name=ann"));
  EXPECT_EQ(Count(found, "<tr>"), 3u) << found;
  EXPECT_NE(found.find("<td class=\"rank\">5</td><td class=\"name\">Annabel</td>"),
            std::string::npos)
      << found;
}

TEST_F(ScorePageInBrowser, OnAPhoneTheTableSpansTheScreen) {
  const std::string shot = Dir / "phone.png";
  Chromium(Dir / "profile",
           "--hide-scrollbars --window-size=" + std::to_string(kPhoneWidth) + "," +
               std::to_string(kPhoneHeight) + " --screenshot=" + shot,
           Url("/"));
  std::vector<unsigned char> pixels;
  unsigned w = 0, h = 0;
  ASSERT_EQ(lodepng::decode(pixels, w, h, shot), 0u) << "no screenshot at " << shot;
  ASSERT_EQ(w, kPhoneWidth);
  // Columns where a striped row shows, and the darkest pixel: the rows reach both edges of the
  // screen (less the page's margin), and there is text.
  unsigned leftmost = w, rightmost = 0, stripedRows = 0;
  int darkest = 255;
  for (unsigned y = 0; y < h; y++) {
    bool striped = false;
    for (unsigned x = 0; x < w; x++) {
      const unsigned char* p = &pixels[4 * (y * w + x)];
      if (p[0] == kStripe[0] && p[1] == kStripe[1] && p[2] == kStripe[2]) {
        striped = true;
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
      }
      darkest = std::min(darkest, int(p[0]));
    }
    stripedRows += striped;
  }
  EXPECT_GT(stripedRows, 40u) << "five striped rows of the table";
  EXPECT_LT(leftmost, 20u);
  EXPECT_GT(rightmost, w - 20) << "the table is cut short or wider than the phone";
  EXPECT_LT(darkest, kDarkText) << "no text drawn";
}

}  // namespace

#endif
