// File systems mounted for one test: a tiny memory file system that fills up like a full disk,
// and a read-only view of a folder. Mounting needs root; a test checks Mounted() and skips
// without it. Unmounted when the test ends.
#pragma once

#include <sys/mount.h>

#include <string>

class ScopedMount {
public:
  // A memory file system of `bytes` bytes at the existing folder `path`.
  static ScopedMount Tmpfs(const std::string& path, long bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    return ScopedMount(path, mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0);
  }

  // The folder `path`, left as it is but seen read-only through its own path.
  static ScopedMount ReadOnly(const std::string& path) {
    ScopedMount bound(path, mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0);
    if (bound.Mounted() &&
        mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      bound.Unmount();
    }
    return bound;
  }

  ScopedMount(ScopedMount&& other) noexcept : Path(other.Path), IsMounted(other.IsMounted) {
    other.IsMounted = false;
  }
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  ~ScopedMount() { Unmount(); }

  bool Mounted() const { return IsMounted; }

private:
  ScopedMount(const std::string& path, bool mounted) : Path(path), IsMounted(mounted) {}
  void Unmount() {
    if (IsMounted) umount2(Path.c_str(), MNT_DETACH);
    IsMounted = false;
  }

  std::string Path;
  bool IsMounted;
};
