// What a season run leaves so that the league can be put back as it was before it, once.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "diagnostics.h"

/// The sizes of the files a season run appends to, taken before it changes anything, so that its
/// undo takes back exactly the bytes that run appended and never a byte of an earlier one.
struct SeasonStart {
  std::optional<std::size_t> registryLogSize;  // data2.txt; nothing when there was none
  std::optional<std::size_t> historySize;      // history.txt; likewise
};

/// Notes the sizes of the appended files; called before the season run changes a file.
SeasonStart noteSeasonStart();

/// Writes season.undo at the end of a season run: the sizes noted at its start and a fingerprint
/// of every file the undo restores, cuts back or removes, as the run leaves them, under a check
/// over the whole record.
void recordSeasonUndo(const SeasonStart& start);

/// What an undo did besides putting the season's own files back.
struct SeasonUndone {
  bool reportRemoved = false;  // teamscan.txt was written after the season and described it
};

/// Puts the league back as it was before the last season run: out.txt, data.txt, out2.txt and
/// prospects.txt from their backups (out2.txt and prospects.txt removed when there was none),
/// data2.txt and history.txt cut back
/// to their sizes before the run, a club report written since the run removed, and season.undo
/// too, so a season is undone once. Refuses with a FatalError naming the file, and changes
/// nothing, when there is nothing to undo, the record is damaged, a file changed since the run,
/// or a file it would replace or remove has no write permission.
SeasonUndone undoLastSeason();

/// What is wrong with season.undo itself, as `league undo` would refuse it; changes nothing. A
/// missing record, or a sound one that later changes made stale, is no problem.
std::vector<Finding> undoRecordProblems();
