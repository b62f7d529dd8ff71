#include "season_undo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "files.h"
#include "scratch_dir_fixture.h"

namespace {

using SeasonUndo = ScratchDir;

/// The files of a league directory that a season and its undo touch; nothing means missing.
using Files = std::map<std::string, std::optional<std::string>>;

void putAll(const Files& files) {
  for (const auto& [name, content] : files) {
    if (content) {
      replaceFile(name, *content);
    } else {
      removeFileIfExists(name);
    }
  }
}

Files currentFiles() {
  Files files;
  for (const char* name : {kRosterFile, kRegistryFile, kRegistryLogFile, kHistoryFile, kGrowthLogFile, kReportFile,
                           kRosterBackup, kRegistryBackup, kGrowthLogBackup, kSeasonUndoFile}) {
    files[name] = readFileIfExists(name);
  }
  return files;
}

// What a season run does to the files that matter to its undo, without the growth itself: the
// backups, the rewritten roster and registry, the appended logs and a new growth log.
void playSeason() {
  const SeasonStart start = noteSeasonStart();
  if (auto log = readFileIfExists(kGrowthLogFile)) {
    replaceFile(kGrowthLogBackup, *log);
  } else {
    removeFileIfExists(kGrowthLogBackup);
  }
  replaceFile(kRosterBackup, readRequiredFile(kRosterFile));
  replaceFile(kRegistryBackup, readRequiredFile(kRegistryFile));
  replaceFile(kRosterFile, "roster after the season\n");
  replaceFile(kRegistryFile, "registry after the season\n");
  appendToFile(kRegistryLogFile, "logged entry\n");
  appendToFile(kHistoryFile, "\nseason line\n");
  replaceFile(kGrowthLogFile, "growth log of the season\n");
  recordSeasonUndo(start);
}

const Files kLeagueBefore = {
    {kRosterFile, "roster\n"},         {kRegistryFile, "registry\n"},      {kRegistryLogFile, "old entry\n"},
    {kHistoryFile, "creation line\n"}, {kGrowthLogFile, "creation log\n"}, {kReportFile, std::nullopt},
};

TEST_F(SeasonUndo, GivesBackEveryByteOfTheLeagueBeforeTheSeason) {
  struct Case {
    const char* what;
    Files changed;  // from kLeagueBefore
  };
  const std::vector<Case> cases = {
      {"a league after earlier seasons", {}},
      // The season appends a line end first; the undo takes exactly that back too.
      {"a history without its final line end", {{kHistoryFile, "creation line"}}},
      {"the first season: no registry log, no history",
       {{kRegistryLogFile, std::nullopt}, {kHistoryFile, std::nullopt}}},
      {"no growth log, and an old backup of one", {{kGrowthLogFile, std::nullopt}, {kGrowthLogBackup, "stale\n"}}},
      {"a report from before the season", {{kReportFile, "report\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files before = kLeagueBefore;
    for (const auto& [name, content] : c.changed) before[name] = content;
    putAll(before);
    removeFileIfExists(kSeasonUndoFile);
    playSeason();
    const Files afterSeason = currentFiles();

    const SeasonUndone undone = undoLastSeason();
    EXPECT_FALSE(undone.reportRemoved);
    const Files now = currentFiles();
    for (const auto& [name, content] : before) {
      if (name == kGrowthLogBackup) continue;
      EXPECT_EQ(now.at(name), content) << name;
    }
    for (const char* backup : {kRosterBackup, kRegistryBackup, kGrowthLogBackup}) {
      EXPECT_EQ(now.at(backup), afterSeason.at(backup)) << backup << " is the season's and stays";
    }
    EXPECT_EQ(now.at(kSeasonUndoFile), std::nullopt);
  }
}

TEST_F(SeasonUndo, ARunAfterTheSeasonKeepsItOrLosesItsReport) {
  putAll(kLeagueBefore);
  playSeason();
  replaceFile(kReportFile, "report of the season\n");
  EXPECT_TRUE(undoLastSeason().reportRemoved);
  EXPECT_EQ(readFileIfExists(kReportFile), std::nullopt);

  // Anything else written since makes the undo lose it: refused, naming the file.
  for (const char* file : {kRosterFile, kRegistryFile, kRegistryLogFile, kHistoryFile, kGrowthLogFile, kRosterBackup,
                           kRegistryBackup, kGrowthLogBackup}) {
    SCOPED_TRACE(file);
    putAll(kLeagueBefore);
    playSeason();
    appendToFile(file, "written since\n");
    const Files afterChange = currentFiles();
    EXPECT_EQ(fatalMessage([] { undoLastSeason(); }),
              std::string(file) +
                  ": changed since the last agerun; undoing that season would throw the change away, "
                  "so nothing was changed");
    EXPECT_EQ(currentFiles(), afterChange);
    EXPECT_TRUE(undoRecordProblems().empty()) << "a stale record is sound";
  }
}

TEST_F(SeasonUndo, ARecordIsUsedOnlyWhole) {
  EXPECT_TRUE(undoRecordProblems().empty()) << "no record, no problem";
  putAll(kLeagueBefore);
  playSeason();
  EXPECT_TRUE(undoRecordProblems().empty());
  const std::string record = readRequiredFile(kSeasonUndoFile);

  // One byte changed on any line: the title is no title, and anything else fails the check.
  int line = 1;
  for (std::size_t at = 0; at < record.size(); ++at) {
    if (record[at] == '\n') {
      ++line;
      continue;
    }
    if (at > 0 && record[at - 1] != '\n') continue;  // the first byte of each line
    std::string damaged = record;
    damaged[at] = damaged[at] == 'x' ? 'y' : 'x';
    replaceFile(kSeasonUndoFile, damaged);
    const std::vector<Finding> problems = undoRecordProblems();
    ASSERT_EQ(problems.size(), 1u) << "line " << line;
    EXPECT_TRUE(problems[0].isError);
    EXPECT_EQ(problems[0].file, kSeasonUndoFile);
    EXPECT_EQ(problems[0].line, line == 1 ? 1 : 15) << problems[0].message;
    const Files before = currentFiles();
    EXPECT_NE(fatalMessage([] { undoLastSeason(); }), "no error");
    EXPECT_EQ(currentFiles(), before);
  }
  EXPECT_EQ(line, 16) << "fifteen lines, each ended";
}

}  // namespace

namespace {

// The season's part for the prospects: the list it found kept, the grown one written.
void playSeasonWithProspects(const std::optional<std::string>& list) {
  putAll(kLeagueBefore);
  putAll({{kProspectFile, list}, {kProspectBackup, "stale copy\n"}});
  const SeasonStart start = noteSeasonStart();
  replaceFile(kRosterBackup, readRequiredFile(kRosterFile));
  replaceFile(kRegistryBackup, readRequiredFile(kRegistryFile));
  replaceFile(kGrowthLogBackup, readRequiredFile(kGrowthLogFile));
  if (list) {
    replaceFile(kProspectBackup, *list);
    replaceFile(kProspectFile, "grown prospects\n");
  } else {
    removeFileIfExists(kProspectBackup);
  }
  replaceFile(kRosterFile, "roster after the season\n");
  appendToFile(kHistoryFile, "season line\n");
  recordSeasonUndo(start);
}

// A fingerprint as every form of the record writes one, over all of `bytes`.
std::string wholeFingerprint(const std::string& bytes) {
  uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(), static_cast<unsigned long long>(hash));
  return text;
}

// The record as an older agerun wrote it after the same season: its title, the appended files
// fingerprinted whole, and (before the prospects grew) no prospect lines; checked as it checked.
std::string asOlderForm(std::string record, const std::string& title) {
  record.erase(record.find(title == "season undo record 2" ? "after prospects.txt" : "check "));
  record.replace(0, record.find('\n'), title);
  for (const char* file : {kRegistryLogFile, kHistoryFile}) {
    const std::string head = std::string("after ") + file + " ";
    const std::size_t at = record.find(head) + head.size();
    record.replace(at, record.find('\n', at) - at, wholeFingerprint(readRequiredFile(file)));
  }
  return record + "check " + wholeFingerprint(record) + "\n";
}

}  // namespace

TEST_F(SeasonUndo, TheProspectsComeBackAsTheSeasonFoundThem) {
  for (const std::optional<std::string>& list : {std::optional<std::string>("prospect list\n"), std::optional<std::string>()}) {
    SCOPED_TRACE(list ? "a list" : "no list");
    playSeasonWithProspects(list);
    undoLastSeason();
    EXPECT_EQ(readFileIfExists(kProspectFile), list);
    EXPECT_EQ(readFileIfExists(kRosterFile), kLeagueBefore.at(kRosterFile));
  }

  playSeasonWithProspects("prospect list\n");
  replaceFile(kProspectFile, "signed since\n");
  EXPECT_EQ(fatalMessage([] { undoLastSeason(); }),
            "prospects.txt: changed since the last agerun; undoing that season would throw the change away, so nothing "
            "was changed");
  EXPECT_EQ(readFileIfExists(kProspectFile), "signed since\n");
}

TEST_F(SeasonUndo, ARecordFromBeforeTheProspectsGrewLeavesTheListAlone) {
  playSeasonWithProspects("prospect list\n");
  replaceFile(kSeasonUndoFile, asOlderForm(readRequiredFile(kSeasonUndoFile), "season undo record 2"));
  EXPECT_TRUE(undoRecordProblems().empty());
  undoLastSeason();
  EXPECT_EQ(readFileIfExists(kRosterFile), kLeagueBefore.at(kRosterFile));
  EXPECT_EQ(readFileIfExists(kProspectFile), "grown prospects\n");
}

// The record fingerprints only what the season appended to the growing files, with their whole
// size: a season's cost does not grow with the league's age, and an older record, which
// fingerprinted them whole, is still taken back.
TEST_F(SeasonUndo, TheAppendedFilesAreGuardedByTheirSizeAndWhatTheSeasonAppended) {
  putAll(kLeagueBefore);
  playSeason();
  replaceFile(kSeasonUndoFile, asOlderForm(readRequiredFile(kSeasonUndoFile), "season undo record 3"));
  EXPECT_TRUE(undoRecordProblems().empty());
  undoLastSeason();
  EXPECT_EQ(readFileIfExists(kHistoryFile), kLeagueBefore.at(kHistoryFile));
  EXPECT_EQ(readFileIfExists(kRegistryLogFile), kLeagueBefore.at(kRegistryLogFile));

  // A line of an earlier season corrected in place, its length kept: the undo cuts back to the
  // season's start and keeps the correction.
  putAll(kLeagueBefore);
  playSeason();
  std::string history = readRequiredFile(kHistoryFile);
  history.replace(0, 8, "CREATION");
  replaceFile(kHistoryFile, history);
  undoLastSeason();
  EXPECT_EQ(readFileIfExists(kHistoryFile), "CREATION line\n");

  // Anything that moves the end, or touches what the season appended, is a change since.
  for (const char* change : {"a byte of the season's line", "a line before the season's"}) {
    SCOPED_TRACE(change);
    putAll(kLeagueBefore);
    playSeason();
    history = readRequiredFile(kHistoryFile);
    if (std::string(change) == "a line before the season's") {
      history.insert(0, "inserted\n");
    } else {
      history[history.size() - 3] = 'X';
    }
    replaceFile(kHistoryFile, history);
    EXPECT_EQ(fatalMessage([] { undoLastSeason(); }),
              "history.txt: changed since the last agerun; undoing that season would throw the change away, so "
              "nothing was changed");
    EXPECT_EQ(readFileIfExists(kHistoryFile), history);
  }
}
