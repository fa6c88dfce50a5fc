// Opening a web page: the URL goes to xdg-open as one argument, never through a shell, so no
// character in it can run a command.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "TOLVCore.h"
#include "temp_folder.h"

namespace {

TEST(OpenBrowser, PassesTheUrlAsItIsAndReturnsTheStatus) {
  TempFolder dir;
  ASSERT_FALSE(dir.Path.empty());
  // A stand-in xdg-open that records its argument and fails with status 3.
  const std::string fake = dir / "xdg-open";
  WriteWholeFile(fake, "#!/bin/sh\nprintf '%s' \"$1\" > '" + (dir / "opened") + "'\nexit 3\n");
  chmod(fake.c_str(), 0755);
  const char* path = std::getenv("PATH");
  const std::string savedPath = path ? path : "";
  setenv("PATH", dir.Path.c_str(), 1);

  const std::string url = "https://example.invalid/a?b=1&c=2; touch \"" + (dir / "pwned") + "\"";
  const int status = TOLVCore::OpenBrowser(url);
  setenv("PATH", savedPath.c_str(), 1);

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(ReadWholeFile(dir / "opened"), url);
  EXPECT_FALSE(FileExists(dir / "pwned"));
}

}  // namespace
