// File states a user can reach that are no regular files (a FIFO, a device
// node, a link to one), and a watch over a step that must neither hang nor
// take memory without bound on them.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

// A FIFO at osPath; fails the test when it cannot be made.
void MakeFifo(const std::string& osPath);
// A character device node of our own at osPath, the null device's numbers;
// false where the system lets no node be made (a test then skips that case).
// Tests never write through a link to the system's own /dev/null.
bool MakeDeviceNode(const std::string& osPath);

// What identifies a node on disk, links not followed: a node that was
// replaced, or a link that was turned into a file, gives another state.
struct TNodeState {
  bool Exists = false;
  mode_t Mode = 0;
  ino_t Inode = 0;
  dev_t Device = 0;
  std::string LinkTo;  // for a link, what it points to
  bool operator==(const TNodeState&) const = default;
};
TNodeState NodeState(const std::string& osPath);

// Watches one step of a test from another thread. A step that runs past its
// time or whose resident memory grows past its limit ends the test program
// at once with a message, so a hang or a runaway read fails the test instead
// of stalling the machine. PeakGrowth tells how far resident memory grew over
// the step.
class TStepWatch {
 public:
  static constexpr std::size_t MemoryLimit = 100u << 20;  // 100 MB
  explicit TStepWatch(const std::string& step, std::chrono::milliseconds timeLimit = std::chrono::seconds(10),
                      std::size_t memoryLimit = MemoryLimit);
  ~TStepWatch();
  TStepWatch(const TStepWatch&) = delete;
  TStepWatch& operator=(const TStepWatch&) = delete;

  std::size_t PeakGrowth() const { return peak_.load() - start_; }
  std::chrono::milliseconds Elapsed() const;

 private:
  std::string step_;
  std::size_t start_;
  std::atomic<std::size_t> peak_;
  std::chrono::steady_clock::time_point began_;
  std::atomic<bool> done_{false};
  std::thread watcher_;
};
