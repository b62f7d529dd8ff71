// Test support: a full disk on demand, for the failure paths of every write.
#pragma once

#include <signal.h>
#include <sys/resource.h>

/// Makes every write past `bytes` fail with EFBIG, as a full disk would (for root as well), for a
/// scope. Programs started meanwhile inherit the limit, and SIGXFSZ is ignored so that they see
/// the failed write instead of being killed.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
};
