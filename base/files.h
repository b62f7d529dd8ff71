// The fixed names of the league's files in the working directory.
#pragma once

#include <string_view>

inline constexpr const char* kRosterFile = "out.txt";
inline constexpr const char* kRegistryFile = "data.txt";
inline constexpr const char* kRegistryLogFile = "data2.txt";
inline constexpr const char* kGrowthLogFile = "out2.txt";
inline constexpr const char* kRegistryBackup = "data.bak";
inline constexpr const char* kRosterBackup = "out.bak";
inline constexpr const char* kReportFile = "teamscan.txt";
inline constexpr const char* kTemplateFile = "teamdata.txt";
inline constexpr const char* kSurnamePool = "SEdata.txt";
inline constexpr const char* kGivenNamePool = "NAdata.txt";
inline constexpr const char* kForeignNamePool = "importgen.txt";
inline constexpr const char* kNewPlayerFile = "newdata.txt";
inline constexpr const char* kScoutingFile = "newdata2.txt";
inline constexpr const char* kProspectFile = "prospects.txt";
inline constexpr const char* kReplacedRoster = "out.old";
inline constexpr const char* kHistoryFile = "history.txt";
inline constexpr const char* kSettingsFile = "league.conf";
inline constexpr const char* kArchiveFile = "archive.txt";
// The league's own bookkeeping (a run's files, the undo levels, when each prospect arrived, the
// seasons' seeds) lives in one hidden folder, out of the way of the files the keeper and the game
// read, as a version control system keeps its own.
inline constexpr const char* kStateDir = ".league";
inline constexpr const char* kProspectSinceFile = ".league/prospects.since";
inline constexpr const char* kSeasonSeedFile = ".league/season.seeds";
inline constexpr const char* kLeagueLog = "league.log";
// What agerun kept before the journal took every change back: its own undo record and copies of
// the growth log and the prospect list. Nothing reads them; a season run removes them.
inline constexpr const char* kRetiredFiles[] = {"season.undo", "out2.bak", "prospects.bak"};
inline constexpr const char* kSeasonSummaries = "seasons.txt";
// What `league undo` needs to take back the last changes: a list of levels, newest last, and one
// file per level.
inline constexpr const char* kUndoIndex = ".league/undo-levels";
inline constexpr int kUndoLevels = 10;
inline constexpr const char* kUndoLevelFiles[kUndoLevels] = {
    ".league/undo-0", ".league/undo-1", ".league/undo-2", ".league/undo-3", ".league/undo-4",
    ".league/undo-5", ".league/undo-6", ".league/undo-7", ".league/undo-8", ".league/undo-9",
};

/// Where a league made before the hidden folder kept its bookkeeping, and where it lives now.
struct OlderPlace {
  const char* older;
  const char* now;
};
// The index last: a league whose index has moved has moved its levels before it.
inline constexpr OlderPlace kOlderPlaces[] = {
    {"prospects.since", kProspectSinceFile}, {"season.seeds", kSeasonSeedFile},
    {".undo-0", kUndoLevelFiles[0]},         {".undo-1", kUndoLevelFiles[1]},
    {".undo-2", kUndoLevelFiles[2]},         {".undo-3", kUndoLevelFiles[3]},
    {".undo-4", kUndoLevelFiles[4]},         {".undo-5", kUndoLevelFiles[5]},
    {".undo-6", kUndoLevelFiles[6]},         {".undo-7", kUndoLevelFiles[7]},
    {".undo-8", kUndoLevelFiles[8]},         {".undo-9", kUndoLevelFiles[9]},
    {".undo-levels", kUndoIndex},
};

/// Every file above: the only names a run may change, and the names a user's output may not take.
inline constexpr const char* kLeagueFiles[] = {
    kRosterFile,      kRegistryFile,    kRegistryLogFile, kGrowthLogFile,     kRegistryBackup,  kRosterBackup,
    kReportFile,      kTemplateFile,    kSurnamePool,     kGivenNamePool,     kForeignNamePool, kNewPlayerFile,
    kScoutingFile,    kProspectFile,    kReplacedRoster,  kHistoryFile,       kSettingsFile,    kArchiveFile,
    kProspectSinceFile, kSeasonSeedFile, kLeagueLog,      kRetiredFiles[0],   kRetiredFiles[1], kRetiredFiles[2],
    kSeasonSummaries, kUndoIndex,
    kUndoLevelFiles[0], kUndoLevelFiles[1], kUndoLevelFiles[2], kUndoLevelFiles[3], kUndoLevelFiles[4],
    kUndoLevelFiles[5], kUndoLevelFiles[6], kUndoLevelFiles[7], kUndoLevelFiles[8], kUndoLevelFiles[9],
};
/// Where the file an older league named `name` lives now: `name` itself for all but the moved.
inline std::string_view placeNow(std::string_view name) {
  for (const OlderPlace& place : kOlderPlaces) {
    if (name == place.older) return place.now;
  }
  return name;
}

// The list above names the levels one by one; a change of their number must extend it.
static_assert(kUndoLevels == 10, "kLeagueFiles names every undo level file");
