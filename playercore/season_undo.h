// What a season run leaves so that the league can be put back as it was before it, once.
#pragma once

/// Writes season.undo at the end of a season run: how long the registry log was before the run
/// and a fingerprint of every file the undo would overwrite, taken from the run's results and
/// from the backups it made (data.bak, out.bak).
void recordSeasonUndo();

/// Puts the league back as it was before the last season run: out.txt and data.txt from their
/// backups, the registry log cut back to its length before the run; the run's growth log and
/// its season in history.txt go, and so does season.undo, so a season is undone once. Refuses with a FatalError naming the
/// file when there is nothing to undo or when a file changed since the run.
void undoLastSeason();
