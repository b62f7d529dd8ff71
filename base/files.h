// The fixed names of the league's files in the working directory.
#pragma once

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
inline constexpr const char* kProspectSinceFile = "prospects.since";
inline constexpr const char* kSeasonSeedFile = "season.seeds";
inline constexpr const char* kLeagueLog = "league.log";
// What agerun kept before the journal took every change back: its own undo record and copies of
// the growth log and the prospect list. Nothing reads them; a season run removes them.
inline constexpr const char* kRetiredFiles[] = {"season.undo", "out2.bak", "prospects.bak"};
inline constexpr const char* kSeasonSummaries = "seasons.txt";
// What `league undo` needs to take back the last changes: a list of levels, newest last, and one
// file per level. Hidden, since the keeper never edits them.
inline constexpr const char* kUndoIndex = ".undo-levels";
inline constexpr int kUndoLevels = 10;
inline constexpr const char* kUndoLevelFiles[kUndoLevels] = {
    ".undo-0", ".undo-1", ".undo-2", ".undo-3", ".undo-4", ".undo-5", ".undo-6", ".undo-7", ".undo-8", ".undo-9",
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
// The list above names the levels one by one; a change of their number must extend it.
static_assert(kUndoLevels == 10, "kLeagueFiles names every undo level file");
