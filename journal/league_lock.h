// Keeps the programs that change a league directory from working on it at the same time, and
// from changing it under a command that reads it.
#pragma once

/// How long a run that changes the league waits for commands that only read it to finish before
/// it gives up; the message that gives up says it in words.
inline constexpr int kReaderWaitSeconds = 5;

/// The wait for readers this process uses: kReaderWaitSeconds, or the whole seconds from 1 to
/// 3600 that LEAGUE_READER_WAIT gives, for a keeper whose scripts read for longer.
int readerWaitSeconds();

/// How a run that finds the directory locked by another one goes on.
enum class LockWait {
  // Another run that changes the league is a FatalError at once: the changes a keeper asked for
  // are not queued behind another run. Readers are waited for up to kReaderWaitSeconds, since
  // they hold the league only as long as it takes to print it.
  Brief,
  // Blocks until the other run lets go: a reader answers from whatever whole state it finds.
  Wait,
};

/// What a run does with the league while it holds the lock.
enum class LockKind {
  Exclusive,  // changes it (or recovers an interrupted run): no other run holds the lock meanwhile
  Shared,     // only reads it: any number of readers at once, and no run that changes it
};

/// Sets how the next lockLeagueDirectory() behaves when the directory is locked (Brief until
/// set). Wait is set for the later seasons of `league season`, which already has its turn, and
/// by a reader that needs the exclusive lock to recover an interrupted run.
void setLockWait(LockWait wait);

/// Takes an advisory lock of `kind` on the working directory until unlockLeagueDirectory() or
/// the end of the process. The operating system drops it when the process ends, however it
/// ends, so a crash leaves no stale lock. A shared lock waits for a run that changes the league
/// to finish; an exclusive one behaves as setLockWait() says. Taking a lock the process already
/// holds, or a shared one while it holds the exclusive one, does nothing. Taking the exclusive
/// lock while holding the shared one lets go of it first, so another run may have its turn in
/// between: the caller looks again at whatever it saw under the shared one.
void lockLeagueDirectory(LockKind kind = LockKind::Exclusive);

/// Lets go of the lock between two committed runs of one process, so that another program can
/// have its turn. Nothing happens when it is not held.
void unlockLeagueDirectory();
