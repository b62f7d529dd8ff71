#include "journal/league_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/fatal.h"

namespace {

int lockFd = -1;
LockWait lockWait = LockWait::Refuse;

}  // namespace

void setLockWait(LockWait wait) { lockWait = wait; }

void lockLeagueDirectory() {
  // Locking the directory itself needs no lock file that a user could find or delete by hand.
  // The descriptor stays open until unlockLeagueDirectory() or the end of the process.
  if (lockFd >= 0) return;
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) failWith(".", std::string("cannot open the working directory: ") + std::strerror(errno));
  const int operation = lockWait == LockWait::Wait ? LOCK_EX : LOCK_EX | LOCK_NB;
  int locked;
  do {
    locked = ::flock(fd, operation);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      failWith(".", "another league program is running in this directory; nothing was changed, run again when it has finished");
    }
    failWith(".", std::string("cannot lock the working directory: ") + std::strerror(error));
  }
  lockFd = fd;
}

void unlockLeagueDirectory() {
  if (lockFd < 0) return;
  // Closing the only descriptor of the open directory drops its lock.
  ::close(lockFd);
  lockFd = -1;
}
