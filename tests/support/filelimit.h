// A full disk for tests: a file-size limit on this process, lifted at the end
// of the scope. Writing past it fails with EFBIG, which the file layer reports
// as "Disk full" (it ignores SIGXFSZ).
#pragma once

#include <sys/resource.h>

#include <gtest/gtest.h>

class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &previous_), 0);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~TFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit previous_{};
};
