// The real score server as a child process of a test, on a free loopback port: started with the
// given flags, waited for until it says where it listens, killed with the test.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct ScoreServerProcess {
  pid_t Pid = -1;
  int Port = 0;
  std::string ErrorLog;  // a file for the server's standard error (empty: the test's own)

  // False when it did not come up listening within `patienceMs`. `descriptors`: the server's
  // limit on open files (0: as the test's).
  bool Start(const std::vector<std::string>& flags, int patienceMs = 10000, rlim_t descriptors = 0) {
    int out[2];
    if (pipe(out) != 0) return false;
    std::vector<std::string> args = {PLINTOR_SCORE_SERVER, "-p", "0", "-b", "127.0.0.1"};
    args.insert(args.end(), flags.begin(), flags.end());
    Pid = fork();
    if (Pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      alarm(120);
      if (descriptors > 0) {
        const rlimit files = {descriptors, descriptors};
        setrlimit(RLIMIT_NOFILE, &files);
      }
      dup2(out[1], STDOUT_FILENO);
      if (!ErrorLog.empty()) freopen(ErrorLog.c_str(), "w", stderr);
      // Nothing of the test's own is left open in the server, so a descriptor limit is its own.
      closefrom(STDERR_FILENO + 1);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    std::string line;
    pollfd p = {out[0], POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && poll(&p, 1, patienceMs) > 0 &&
           read(out[0], &c, 1) == 1)
      line += c;
    close(out[0]);
    const size_t colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) return false;
    Port = atoi(line.c_str() + colon + 1);
    return true;
  }

  void Stop(int signal = SIGKILL) {
    if (Pid <= 0) return;
    kill(Pid, signal);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
  ~ScoreServerProcess() { Stop(); }
};
