// Special files for tests and the watch over a step.
#include "tests/support/specialfiles.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

void MakeFifo(const std::string& osPath) {
  ASSERT_EQ(::mkfifo(osPath.c_str(), 0666), 0) << osPath << ": " << std::strerror(errno);
}

bool MakeDeviceNode(const std::string& osPath) {
  // Making a character node usually needs privilege, so a refusal returns false here instead of
  // failing the test.
  return ::mknod(osPath.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

TNodeState NodeState(const std::string& osPath) {
  struct stat st;
  // lstat keeps a link from being followed; a missing node gives the default state, with Exists
  // false.
  if (::lstat(osPath.c_str(), &st) != 0) return TNodeState{};
  TNodeState state{true, st.st_mode, st.st_ino, st.st_rdev, {}};
  if (S_ISLNK(st.st_mode)) {
    char target[4096];
    // readlink writes no terminator, so only its n bytes are kept; a longer target is cut at 4096.
    const ssize_t n = ::readlink(osPath.c_str(), target, sizeof target);
    if (n > 0) state.LinkTo.assign(target, static_cast<std::size_t>(n));
  }
  return state;
}

namespace {

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  // The second field of statm is resident pages, so 2000 pages of 4096 bytes give 8192000 bytes.
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

TStepWatch::TStepWatch(const std::string& step, std::chrono::milliseconds timeLimit, std::size_t memoryLimit)
    : step_(step), start_(ResidentBytes()), peak_(start_), began_(std::chrono::steady_clock::now()) {
  watcher_ = std::thread([this, timeLimit, memoryLimit] {
    while (!done_.load()) {
      const std::size_t now = ResidentBytes();
      if (now > peak_.load()) peak_.store(now);
      const char* fault = nullptr;
      // The limit counts growth over the start: starting at 50 MB with 100 MB allowed ends the
      // program above 150 MB.
      if (now > start_ + memoryLimit) fault = "took more than its memory limit";
      if (std::chrono::steady_clock::now() - began_ > timeLimit) fault = "did not end in time";
      if (fault != nullptr) {
        std::fprintf(stderr, "%s %s: the test program is ended\n", step_.c_str(), fault);
        std::fflush(stderr);
        // _Exit runs no destructors or exit handlers, so it ends the program even while the main
        // thread hangs.
        std::_Exit(3);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
}

TStepWatch::~TStepWatch() {
  // done_ must be set before join, or the loop never ends and join waits forever.
  done_.store(true);
  watcher_.join();
}

std::chrono::milliseconds TStepWatch::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began_);
}
