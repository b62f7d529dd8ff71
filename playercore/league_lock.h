// Keeps two programs from working on one league directory at the same time.
#pragma once

/// Takes an exclusive advisory lock on the working directory for the rest of the process. The
/// operating system drops it when the process ends, however it ends, so a crash leaves no stale
/// lock. A lock held by another process is a FatalError.
void lockLeagueDirectory();
