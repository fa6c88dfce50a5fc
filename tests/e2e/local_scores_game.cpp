// The game as shipped, aimed at a score server on this machine: the port comes from
// PLINTOR_TEST_SCORE_PORT. The end-to-end tests run it to see what the game draws from a real
// exchange; everything else is the game's own start-up.
#include <cstdlib>

#include "MyGame.h"
#include "TOLVSys.h"

int main(int argc, char** argv) {
  const char* port = std::getenv("PLINTOR_TEST_SCORE_PORT");
  if (port == nullptr || std::atoi(port) <= 0) return 2;
  MyGame::ScoreHost = "127.0.0.1";
  NETWORK_PORT = std::atoi(port);
  return ThisGame.Launch(argc > 0 ? argv[0] : ".");
}
