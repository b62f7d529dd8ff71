// Keeps two programs from working on one league directory at the same time.
#pragma once

/// How a run that finds the directory locked by another one goes on.
enum class LockWait {
  Refuse,  // a FatalError at once: the changes a keeper asked for are not queued behind another run
  Wait,    // blocks until the other run lets go: a reader answers from whatever whole state it finds
};

/// Sets how the next lockLeagueDirectory() behaves when the directory is locked (Refuse until
/// set). The `league` command sets Wait for the commands that only read the league, and for the
/// later seasons of `league season`, which already has its turn.
void setLockWait(LockWait wait);

/// Takes an exclusive advisory lock on the working directory until unlockLeagueDirectory() or
/// the end of the process. The operating system drops it when the process ends, however it
/// ends, so a crash leaves no stale lock. A lock held by another process is a FatalError, or is
/// waited for when setLockWait(LockWait::Wait) was called. Taking it again while held does
/// nothing.
void lockLeagueDirectory();

/// Lets go of the lock between two committed runs of one process, so that another program can
/// have its turn. Nothing happens when it is not held.
void unlockLeagueDirectory();
