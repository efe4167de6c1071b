// A disk that fails part-way through a file, for tests of read errors: while
// armed, each read returns at most ReadCap bytes, and read number FailAt
// fails with EIO. It replaces the C library's read for the whole test
// program, so one source file of a program includes it.
#pragma once

#include "platform/errors.h"

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace readfault {
inline bool Armed = false;
inline int Calls = 0;
inline int FailAt = 2;
inline std::size_t ReadCap = 0;

// Arms the fault: the first read brings at most cap bytes, the next fails.
inline void Arm(std::size_t cap) {
  ReadCap = cap;
  FailAt = 2;
  Calls = 0;
  Armed = true;
}

// The message of the error load ends with, the fault disarmed after it.
inline std::string ErrorOf(const std::function<void()>& load) {
  std::string message = "no error";
  try {
    load();
  } catch (const Exception& e) {
    message = e.what();
  }
  Armed = false;
  return message;
}
}  // namespace readfault

extern "C" ssize_t read(int fd, void* buf, size_t count) {
  if (readfault::Armed) {
    if (++readfault::Calls == readfault::FailAt) {
      errno = EIO;
      return -1;
    }
    if (count > readfault::ReadCap) count = readfault::ReadCap;
  }
  return syscall(SYS_read, fd, buf, count);
}
