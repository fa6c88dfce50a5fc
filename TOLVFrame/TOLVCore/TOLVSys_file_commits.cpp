// Committing written files: a worker thread flushes each closed temporary to the disk, renames
// it over its target and syncs the folder, in the order the files were closed. A disk flush
// takes tens of milliseconds, which no frame can spare. The worker touches nothing but its own
// queue; the main thread asks whether a file is still on its way and collects the failures.
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "TOLVSys.h"

namespace {

struct Commit {
  std::FILE* File;
  std::string Temp, Target;
};

// Flush, then rename: until the rename the old file stays whole, whatever happens.
bool Finish(const Commit& commit) {
  int error = fdatasync(fileno(commit.File)) == 0 ? 0 : errno;
  if (std::fclose(commit.File) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(commit.Temp.c_str(), commit.Target.c_str()) != 0) error = errno;
  if (error != 0) {
    ASys.FileErrno = error;
    std::remove(commit.Temp.c_str());
    return false;
  }
  TOLVSys::SyncFolder(TOLVSys::FolderOf(commit.Target));
  return true;
}

// The lock and the signal of a worker's queue.
struct QueueSync {
  std::mutex Lock;
  std::condition_variable Changed;
};

class CommitWorker {
public:
  ~CommitWorker() {
    {
      const std::lock_guard<std::mutex> hold(Sync->Lock);
      Stopping = true;
    }
    Sync->Changed.notify_all();
    // Whatever is still queued at exit reaches the disk before the process ends.
    if (Thread) Thread->join();
  }

  void Add(const Commit& commit) {
    std::unique_lock<std::mutex> hold(Sync->Lock);
    if (!Thread && !Start()) {
      hold.unlock();
      if (!Finish(commit)) NoteFailure();
      return;
    }
    Queue.push_back(commit);
    Sync->Changed.notify_all();
  }

  bool Busy(const std::string& target, bool wait) {
    std::unique_lock<std::mutex> hold(Sync->Lock);
    const auto done = [&] {
      return std::none_of(Queue.begin(), Queue.end(),
                          [&](const Commit& c) { return c.Target == target; });
    };
    if (wait) Sync->Changed.wait(hold, done);
    return !done();
  }

  int TakeFailed() {
    const std::lock_guard<std::mutex> hold(Sync->Lock);
    const int failed = Failed;
    Failed = 0;
    return failed;
  }

private:
  // Called with the queue locked. False when no thread can be started: commits then finish on
  // the caller's thread.
  bool Start();

  void Run() {
    std::unique_lock<std::mutex> hold(Sync->Lock);
    for (;;) {
      Sync->Changed.wait(hold, [&] { return Stopping || !Queue.empty(); });
      if (Queue.empty()) return;
      // The commit stays queued while it runs, so Busy still sees it.
      const Commit commit = Queue.front();
      hold.unlock();
      const bool ok = Finish(commit);
      hold.lock();
      Queue.pop_front();
      if (!ok) Failed += 1;
      Sync->Changed.notify_all();
    }
  }

  void NoteFailure() {
    const std::lock_guard<std::mutex> hold(Sync->Lock);
    Failed += 1;
  }

  // A forked child has no worker thread, only a copy of its queue, which the parent finishes.
  // The child starts afresh: its copies of the thread object and of the lock and signal (which
  // may count waiters that only exist in the parent) are left untouched for good.
  void ForgetAfterFork() {
    static_cast<void>(Thread.release());
    static_cast<void>(Sync.release());
    Sync = std::make_unique<QueueSync>();
    Queue.clear();
    Failed = 0;
  }

  std::unique_ptr<QueueSync> Sync = std::make_unique<QueueSync>();
  std::deque<Commit> Queue;  // in closing order; the front one may be running
  int Failed = 0;
  bool Stopping = false;
  bool ForkHandlersSet = false;
  std::unique_ptr<std::thread> Thread;
};

CommitWorker TheWorker;

bool CommitWorker::Start() {
  if (!ForkHandlersSet) {
    pthread_atfork([] { TheWorker.Sync->Lock.lock(); }, [] { TheWorker.Sync->Lock.unlock(); },
                   [] { TheWorker.ForgetAfterFork(); });
    ForkHandlersSet = true;
  }
  try {
    Thread = std::make_unique<std::thread>([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

}  // namespace

void TOLVSys::CommitFile_Sys(std::FILE* file, const std::string& temp, const std::string& target) {
  TheWorker.Add({file, temp, target});
}

int TOLVSys::FileBusy_Sys(const char* path, int wait) {
  return TheWorker.Busy(FinalTarget(path), wait != 0) ? 1 : 0;
}

int TOLVSys::TakeFailedCommits_Sys() { return TheWorker.TakeFailed(); }

// A renamed or new file survives a power cut only once its folder entry is on the disk too.
void TOLVSys::SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
