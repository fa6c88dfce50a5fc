// The game-facing HTTP calls: GetURL escapes the data and starts the request, URLStep carries it
// on a step per update. After a failed request the next three are skipped, so an unreachable
// server costs one time-out and then three skipped requests, not one time-out every time.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

#include "TOLVCore.h"
#include "TOLVSys.h"
#include "WebWire.h"

extern char** environ;

// After a failure this many requests are skipped; the next one tries again.
static constexpr int kSkippedRequests = 3;

string TOLVCore::EscapeURLData(const string& data) {
  string out;
  for (const char c : data) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == 0 || b > 127) continue;
    bool escaped = false;
    for (const WebWire::EscapeCode& e : WebWire::kEscapes) {
      if (e.Byte == c) {
        out += string("*!") + e.Code + "!*";
        escaped = true;
        break;
      }
    }
    if (!escaped) out += c;
  }
  return out;
}

int TOLVCore::GetURL(const string& host, const string& path, const string& data) {
  if (CanConnect == 0) {
    ConnectRetry += 1;
    if (ConnectRetry > kSkippedRequests) {
      ConnectRetry = 0;
      CanConnect = 1;
    }
  }
  if (CanConnect == 0) {
    printf("No Connection \n");
    return 0;
  }
  ASys.URLData(host, path + EscapeURLData(data));
  return 1;
}

int TOLVCore::URLStep(string& reply) {
  const int status = ASys.URLDataStep();
  if (status == TOLVSys::kWebRunning) return 1;
  if (status == TOLVSys::kWebFailed) CanConnect = 0;
  reply = ASys.URLResult;
  return 0;
}

string TOLVCore::MyName() { return "Enter Your Name"; }

// Started directly rather than through a shell, so nothing in the URL is ever run as a command.
int TOLVCore::OpenBrowser(const string& url) {
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) < 0) return -1;
  return status;
}
