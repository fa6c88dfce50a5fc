// Replays inputs through a fuzz harness without libFuzzer: every file named on the command line,
// and every file in the folders named, once each. Built with the ordinary compiler, so every build
// runs the seeds and the kept crashers of each harness as a unit test. A folder that does not
// exist holds nothing yet.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

static std::vector<fs::path> InputsIn(const fs::path& place) {
  std::vector<fs::path> files;
  std::error_code error;
  if (fs::is_regular_file(place, error)) files.push_back(place);
  if (fs::is_directory(place, error)) {
    for (const auto& entry : fs::directory_iterator(place))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    for (const fs::path& file : InputsIn(argv[i])) {
      std::ifstream in(file, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
      printf("replaying %s (%zu bytes)\n", file.c_str(), bytes.size());
      fflush(stdout);
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      replayed += 1;
    }
  }
  printf("%d inputs replayed\n", replayed);
  return 0;
}
