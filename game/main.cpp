// Entry point: hands the program path to the game, which runs until the player quits.
// `plintor2 FILE` opens a level file once loading ends; `plintor2 --edit FILE` opens it (or a new
// stage to be saved there) in the stage editor; `plintor2 --export FILE` writes the built-in
// stages as a level file and exits without opening a window.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "MyGame.h"

static int Usage() {
  fprintf(stderr, "usage: plintor2 [LEVEL_FILE]\n       plintor2 --edit FILE\n       plintor2 --export FILE\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--export") == 0) {
    if (argc != 3) return Usage();
    return MyGame::ExportStages(argv[2]);
  }
  const bool edit = argc > 1 && std::strcmp(argv[1], "--edit") == 0;
  if (edit && argc != 3) return Usage();
  if (!edit && (argc > 2 || (argc == 2 && argv[1][0] == '-'))) return Usage();
  if (argc >= 2) {
    const char* named = argv[argc - 1];
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(named, ec);
    (edit ? ThisGame.CommandLineEdit : ThisGame.CommandLineFile) = ec ? named : file.string();
  }
  return ThisGame.Launch(argc > 0 ? argv[0] : ".");
}
