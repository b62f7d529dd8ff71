#include "journal/league_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <cstdlib>
#include <charconv>
#include <string>

#include "base/fatal.h"

namespace {

int lockFd = -1;
LockKind heldKind = LockKind::Shared;
LockWait lockWait = LockWait::Brief;

volatile sig_atomic_t waitedLongEnough = 0;

extern "C" void endTheWait(int) { waitedLongEnough = 1; }

// Locking the directory itself needs no lock file that a user could find or delete by hand.
int openDirectory() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) failWith(".", std::string("cannot open the working directory: ") + std::strerror(errno));
  return fd;
}

// flock, taken again when a signal whose handler restarts nothing cut it short.
int flockRetried(int fd, int operation) {
  int locked;
  do {
    locked = ::flock(fd, operation);
  } while (locked != 0 && errno == EINTR);
  return locked != 0 ? errno : 0;
}

[[noreturn]] void refuse(int fd, int error) {
  ::close(fd);
  if (error == EWOULDBLOCK) {
    failWith(".", "another league program is running in this directory; nothing was changed, run again when it has finished");
  }
  failWith(".", std::string("cannot lock the working directory: ") + std::strerror(error));
}

// Whether the lock that could not be had is held by readers only: a shared lock is then to be
// had. The probe holds it for no longer than the call, so it keeps no writer out for longer than
// that. A probe that cannot even open the directory counts as a writer: the run is refused.
bool heldByReaders() {
  const int probe = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (probe < 0) return false;
  const bool readers = ::flock(probe, LOCK_SH | LOCK_NB) == 0;
  ::close(probe);
  return readers;
}

// Blocks for the exclusive lock until the readers let go or kReaderWaitSeconds pass. An alarm
// cuts the blocking call short, since flock has no timeout of its own; its handler restarts
// nothing, so the call returns with EINTR. Blocking rather than trying again and again puts the
// run in the kernel's queue of waiters, where it is woken the moment the last reader lets go.
int waitForReaders(int fd) {
  struct sigaction alarmAction {};
  struct sigaction previous {};
  alarmAction.sa_handler = endTheWait;
  sigemptyset(&alarmAction.sa_mask);
  waitedLongEnough = 0;
  ::sigaction(SIGALRM, &alarmAction, &previous);
  const unsigned before = ::alarm(static_cast<unsigned>(readerWaitSeconds()));
  int error;
  do {
    error = ::flock(fd, LOCK_EX) == 0 ? 0 : errno;
  } while (error == EINTR && !waitedLongEnough);
  ::alarm(0);
  ::sigaction(SIGALRM, &previous, nullptr);
  // No part of this system sets an alarm of its own; one that somebody else set is put back.
  if (before != 0) ::alarm(before);
  return error;
}

void takeExclusive(int fd) {
  if (lockWait == LockWait::Wait) {
    if (const int error = flockRetried(fd, LOCK_EX)) refuse(fd, error);
    return;
  }
  const int error = flockRetried(fd, LOCK_EX | LOCK_NB);
  if (error == 0) return;
  if (error != EWOULDBLOCK || !heldByReaders()) refuse(fd, error);
  const int waited = waitForReaders(fd);
  if (waited == 0) return;
  ::close(fd);
  if (waited != EINTR) failWith(".", std::string("cannot lock the working directory: ") + std::strerror(waited));
  const int seconds = readerWaitSeconds();
  failWith(".", "other league commands were still reading this directory after " + std::to_string(seconds) +
                    (seconds == 1 ? " second" : " seconds") + "; nothing was changed, run again when they have finished");
}

}  // namespace

void setLockWait(LockWait wait) { lockWait = wait; }

int readerWaitSeconds() {
  const char* given = std::getenv("LEAGUE_READER_WAIT");
  if (!given) return kReaderWaitSeconds;
  int seconds = 0;
  const std::string_view text(given);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // A value that does not read is not guessed at: the wait stays what the README says.
  if (ec != std::errc() || end != text.data() + text.size() || seconds < 1 || seconds > 3600) return kReaderWaitSeconds;
  return seconds;
}

void lockLeagueDirectory(LockKind kind) {
  if (lockFd >= 0 && (heldKind == LockKind::Exclusive || kind == LockKind::Shared)) return;
  // flock would convert a shared lock in place, but not atomically either; letting go first
  // says plainly that another run may come in between.
  unlockLeagueDirectory();
  const int fd = openDirectory();
  if (kind == LockKind::Shared) {
    if (const int error = flockRetried(fd, LOCK_SH)) refuse(fd, error);
  } else {
    takeExclusive(fd);
  }
  // The descriptor stays open until unlockLeagueDirectory() or the end of the process.
  lockFd = fd;
  heldKind = kind;
}

void unlockLeagueDirectory() {
  if (lockFd < 0) return;
  // Closing the only descriptor of the open directory drops its lock.
  ::close(lockFd);
  lockFd = -1;
}
