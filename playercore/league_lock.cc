#include "league_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "fatal.h"

void lockLeagueDirectory() {
  // Locking the directory itself needs no lock file that a user could find or delete by hand.
  // The descriptor is deliberately kept open until the process ends.
  static int fd = -1;
  if (fd >= 0) return;
  fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) failWith(".", std::string("cannot open the working directory: ") + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      failWith(".", "another league program is running in this directory; nothing was changed, run again when it has finished");
    }
    failWith(".", std::string("cannot lock the working directory: ") + std::strerror(errno));
  }
}
