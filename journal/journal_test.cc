/*
 * Drives the journal through real transactions on files in a scratch directory and checks what the
 * league files, the log and the kept levels look like afterwards. A run goes through commitRun,
 * whose commit calls the hook that enableJournal registered; undoRun stages the reversal of the
 * newest level and commits it as a run of its own. A level takes the lowest free slot, so a test
 * that starts with none can name undo-0 and undo-1 outright. Where a refusal is expected, the
 * transaction is opened by hand, so that the message can be caught and the files compared with
 * what they were.
 */
#include "journal/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "base/content_hash.h"
#include "base/files.h"
#include "journal/fileio.h"
#include "journal/transaction.h"
#include "test_util/file_size_limit.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

// The journal's switch and its notes belong to the process, not to the fixture, so each test turns
// the journal on at its start and off again at its end.
class Journal : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    enableJournal();
  }
  void TearDown() override {
    // Turning the journal off also clears the noted command, change and undo mark, so none of them
    // reaches a later test in the same process.
    enableJournal(false);
    ScratchDir::TearDown();
  }

  /// One committed run of `program` whose steps are `change`.
  static void commitRun(const char* program, const std::function<void()>& change) {
    beginTransaction(program);
    change();
    commitTransaction();
  }

  /// One `league undo` run; whether there was a change to take back.
  static bool undoRun() {
    beginTransaction("league undo");
    // undoLastChange only stages its work and marks the run as an undo; the files change at the
    // commit below, where the hook reads that mark and keeps no level.
    const bool undone = undoLastChange().has_value();
    commitTransaction();
    return undone;
  }

  /// The league's files as a test sees them, without the journal's own.
  static std::string state() {
    // contentOf gives "<missing>" for a file that is not there, so a removed file and an emptied
    // one give different states.
    std::string s;
    for (const char* name : {"out.txt", "data.txt", "history.txt", "out.bak", "prospects.txt"}) {
      s += std::string(name) + "=" + contentOf(name) + ";";
    }
    return s;
  }
};

TEST_F(Journal, UndoTakesBackEveryKindOfChangeExactly) {
  struct Case {
    std::string name;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"replace", [] { replaceFile("out.txt", "roster 2\n"); }},
      {"append to a file that was there", [] { appendToFile("history.txt", "season 2\n"); }},
      {"append twice in one run", [] {
         appendToFile("history.txt", "a\n");
         appendToFile("history.txt", "b\n");
       }},
      {"create", [] { replaceFile("prospects.txt", "new class\n"); }},
      {"remove", [] { removeFileIfExists("data.txt"); }},
      {"a backup of the file it replaces, copied once",
       [] {
         // The new out.bak holds the old out.txt, so out.txt is kept as "same:out.bak". The undo
         // puts out.bak back as well, which is why it must have read the run's out.bak before it
         // stages anything.
         replaceFile("out.bak", *readFileIfExists("out.txt"));
         replaceFile("out.txt", "grown roster\n");
       }},
      {"all at once",
       [] {
         replaceFile("out.bak", *readFileIfExists("out.txt"));
         replaceFile("out.txt", "grown\n");
         appendToFile("history.txt", "season 2\n");
         removeFileIfExists("data.txt");
         replaceFile("prospects.txt", "p\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("out.txt", "roster 1\n");
    put("data.txt", "registry\n");
    put("history.txt", "season 1\n");
    put("out.bak", "roster 0\n");
    // The "create" case needs this file absent before the run; were it there, the run would be a
    // replacement and the step a copy.
    removeFileIfExists("prospects.txt");
    const std::string before = state();
    commitRun("test", c.change);
    // Without this a change that did nothing would pass the comparison after the undo.
    EXPECT_NE(state(), before);
    EXPECT_TRUE(undoRun());
    EXPECT_EQ(state(), before);
  }
}

TEST_F(Journal, CopiesNoFileThatTheRunCopiedOrLeftAsItWas) {
  struct Case {
    std::string name;
    std::function<void()> change;
    std::string step;
  };
  const std::vector<Case> cases = {
      {"a backup of the file it replaces",
       [] {
         replaceFile("out.bak", *readFileIfExists("out.txt"));
         replaceFile("out.txt", "grown\n");
       },
       "undo out.txt same:out.bak "},
      {"a file rewritten with its own bytes", [] { replaceFile("out.txt", *readFileIfExists("out.txt")); },
       "undo out.txt unchanged "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At 4000 bytes a single copy of out.txt would take the level past the 1000 bytes allowed
    // below. In the backup case out.bak does not exist before the run, so its own step is "absent"
    // and needs no copy either.
    put("out.txt", std::string(4000, 'r'));
    const std::string before = state();
    commitRun("test", c.change);
    // The undo at the end of each case empties the index, so the next case's level lands in slot 0
    // again.
    const std::string level = contentOf(kUndoLevelFiles[0]);
    EXPECT_NE(level.find(c.step), std::string::npos) << level;
    EXPECT_LT(level.size(), 1000u);
    EXPECT_TRUE(undoRun());
    EXPECT_EQ(state(), before);
  }
}

TEST_F(Journal, RefusesWhenAFileChangedSinceAndChangesNothing) {
  put("out.txt", "roster 1\n");
  put("history.txt", "season 1\n");
  // No command was noted, so the level records the program's name, and that is the name the
  // refusals below quote.
  commitRun("agerun", [] {
    replaceFile("out.txt", "roster 2\n");
    appendToFile("history.txt", "season 2\n");
  });
  struct Case {
    std::string name;
    std::function<void()> edit;
    std::string message;
  };
  // An appended file is compared by its whole size and a check of its bytes from the old end on.
  // The run leaves 18 bytes with the tail starting at 9; "season X" keeps both numbers, so there
  // the check of the tail alone tells the edit.
  const std::vector<Case> cases = {
      {"replaced file edited", [] { put("out.txt", "roster 2 edited\n"); }, "out.txt: changed since 'agerun'"},
      {"replaced file deleted", [] { ::unlink("out.txt"); }, "out.txt: changed since 'agerun'"},
      {"appended file grew", [] { put("history.txt", "season 1\nseason 2\nseason 3\n"); },
       "history.txt: changed since 'agerun'"},
      {"appended file lost its tail", [] { put("history.txt", "season 1\n"); }, "history.txt: changed since 'agerun'"},
      {"appended file's own tail edited", [] { put("history.txt", "season 1\nseason X\n"); },
       "history.txt: changed since 'agerun'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = contentOf("out.txt"), history = contentOf("history.txt");
    c.edit();
    const std::string edited = state();
    const std::string levels = contentOf(kUndoIndex);
    beginTransaction("league undo");
    EXPECT_NE(fatalMessage([] { undoLastChange(); }).find(c.message), std::string::npos);
    // The refusal leaves the transaction open; it is ended without a commit so that the next case
    // can begin its own.
    abortTransaction();
    EXPECT_EQ(state(), edited);
    EXPECT_EQ(contentOf(kUndoIndex), levels);
    // The undo compares size and bytes, so writing the same bytes again is enough to make the file
    // count as the run left it, even after it was deleted.
    put("out.txt", out);
    put("history.txt", history);
  }
  // The level outlived the refusals and still works once the files match it.
  EXPECT_TRUE(undoRun());
  EXPECT_EQ(contentOf("out.txt"), "roster 1\n");
  EXPECT_EQ(contentOf("history.txt"), "season 1\n");
}

TEST_F(Journal, KeepsTheLastLevelsAndUndoesNewestFirst) {
  put("out.txt", "0\n");
  // Three runs more than there are levels, so the oldest slot is given up and reused three times.
  // With 5 levels, for example, runs 4 to 8 can be taken back and out.txt ends at 3.
  const int runs = kUndoLevels + 3;
  for (int i = 1; i <= runs; ++i) commitRun("test", [i] { replaceFile("out.txt", std::to_string(i) + "\n"); });
  for (int i = runs; i > runs - kUndoLevels; --i) {
    ASSERT_TRUE(undoRun()) << i;
    EXPECT_EQ(contentOf("out.txt"), std::to_string(i - 1) + "\n");
  }
  // The older changes are beyond the kept levels; nothing more is taken back.
  EXPECT_FALSE(undoRun());
  EXPECT_EQ(contentOf("out.txt"), std::to_string(runs - kUndoLevels) + "\n");
  EXPECT_EQ(contentOf(kUndoIndex), "<missing>");
  for (const char* level : kUndoLevelFiles) EXPECT_EQ(contentOf(level), "<missing>") << level;
}

TEST_F(Journal, LogsEveryRunAndTheUndoWithoutALevel) {
  put("out.txt", "a\n");
  // A commit clears the noted change but not the noted command, so the later runs here are still
  // logged under this command; the test therefore checks the command of the first line only.
  noteRunCommand("league swap X Y");
  noteRunChange("swap X Y");
  commitRun("league swap", [] { replaceFile("out.txt", "b\n"); });
  commitRun("teamscan", [] { replaceFile("teamscan.txt", "report\n"); });
  EXPECT_TRUE(undoRun());
  const std::vector<LogEntry> log = readLeagueLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].command, "league swap X Y");
  EXPECT_EQ(log[0].what, "swap X Y");
  EXPECT_EQ(log[0].files, "out.txt");
  EXPECT_EQ(log[1].what, "the club report");
  EXPECT_EQ(log[1].files, "teamscan.txt");
  // Only the start is compared, because the time of the undone run follows in the parentheses.
  EXPECT_EQ(log[2].what.rfind("undo of the club report (", 0), 0u) << log[2].what;
  EXPECT_EQ(log[2].files, "teamscan.txt");
  // The undo kept no level of its own: the next undo takes back the swap, not the undo.
  EXPECT_TRUE(undoRun());
  EXPECT_EQ(contentOf("out.txt"), "a\n");
  EXPECT_FALSE(undoRun());
}

// An editor may save the log without its last line end; the next run ends that line before its
// own, so both stay lines of their own.
TEST_F(Journal, ALastLogLineWithoutItsLineEndIsEndedBeforeTheNextRunsLine) {
  put("out.txt", "a\n");
  commitRun("league swap", [] { replaceFile("out.txt", "b\n"); });
  std::string log = contentOf(kLeagueLog);
  ASSERT_EQ(log.back(), '\n');
  log.pop_back();
  put(kLeagueLog, log);
  commitRun("teamscan", [] { replaceFile("teamscan.txt", "report\n"); });
  EXPECT_EQ(contentOf(kLeagueLog).substr(0, log.size() + 1), log + "\n");
  std::vector<std::string> what;
  for (const LogEntry& e : readLeagueLog()) what.push_back(e.what);
  EXPECT_EQ(what, (std::vector<std::string>{"league swap", "the club report"}));
}

TEST_F(Journal, DamagedLevelIsRefused) {
  put("out.txt", "a\n");
  commitRun("test", [] { replaceFile("out.txt", "b\n"); });
  std::string level = contentOf(".league/undo-0");
  // One flipped bit keeps the length and leaves the start of the level as it was, so it is the
  // checksum that has to notice.
  level[level.size() / 2] ^= 1;
  put(".league/undo-0", level);
  beginTransaction("league undo");
  EXPECT_NE(fatalMessage([] { undoLastChange(); }).find(".league/undo-0: the undo level is damaged (its checksum does not match)"),
            std::string::npos);
  abortTransaction();
  EXPECT_EQ(contentOf("out.txt"), "b\n");
  // Nor does a run build on it, whose own level could then not be taken back: emptied or
  // altered, the newest level refuses the next run, which changes nothing.
  for (const std::string& damage : {level, std::string()}) {
    put(".league/undo-0", damage);
    beginTransaction("test");
    replaceFile("out.txt", "c\n");
    EXPECT_NE(fatalMessage([] { commitTransaction(); }).find(".league/undo-0: the undo level is damaged"), std::string::npos);
    EXPECT_EQ(contentOf("out.txt"), "b\n");
    // Slot 1 is where the refused run's own level would have gone.
    EXPECT_FALSE(std::filesystem::exists(".league/undo-1"));
  }
}

mode_t modeOf(const char* name) {
  struct stat st {};
  EXPECT_EQ(::stat(name, &st), 0) << name;
  return st.st_mode & 07777;
}

TEST_F(Journal, UndoPutsBackTheModeOfEveryFileItPutsBack) {
  put("out.txt", "roster 1\n");
  put("out.bak", "roster 0\n");
  put("data.txt", "registry\n");
  ::chmod("out.txt", 0600);
  ::chmod("out.bak", 0644);
  ::chmod("data.txt", 0640);
  commitRun("test", [] {
    // A backup takes its source's mode, as the season's backups do.
    ASSERT_EQ(copyFile("out.txt", "out.bak"), "");
    replaceFile("out.txt", "roster 2\n");
    removeFileIfExists("data.txt");
  });
  ASSERT_EQ(modeOf("out.bak"), 0600u);
  ::chmod("out.txt", 0600);
  EXPECT_TRUE(undoRun());
  EXPECT_EQ(contentOf("out.bak"), "roster 0\n");
  // The file still had the 0600 the run gave it, so the mode from before the run comes back.
  EXPECT_EQ(modeOf("out.bak"), 0644u);
  EXPECT_EQ(modeOf("out.txt"), 0600u);
  EXPECT_EQ(contentOf("data.txt"), "registry\n");
  // A removed file has no present mode to respect, so the recorded one is used.
  EXPECT_EQ(modeOf("data.txt"), 0640u);
}

TEST_F(Journal, UndoKeepsAModeTheKeeperGaveAFileSinceTheRun) {
  put("data.txt", "registry 1\n");
  put("out.bak", "roster 0\n");
  ::chmod("data.txt", 0644);
  ::chmod("out.bak", 0644);
  commitRun("test", [] {
    replaceFile("data.txt", "registry 2\n");
    replaceFile("out.bak", "roster 1\n");
  });
  // The keeper makes the registry private after the run; the backup he leaves alone.
  ::chmod("data.txt", 0600);
  EXPECT_TRUE(undoRun());
  EXPECT_EQ(contentOf("data.txt"), "registry 1\n");
  // The run left 0644 and the undo finds 0600, so it keeps what it finds; out.bak still has the
  // run's mode and gets its recorded one.
  EXPECT_EQ(modeOf("data.txt"), 0600u);
  EXPECT_EQ(modeOf("out.bak"), 0644u);
}

TEST_F(Journal, ALevelIsReadableByNoOneTheFilesItCopiesKeepOut) {
  put("out.txt", "roster 1\n");
  put("teamscan.txt", "report 1\n");
  ::chmod("out.txt", 0640);
  ::chmod("teamscan.txt", 0604);
  // Both old contents are copied into one level: 0640 lets the group read, 0604 lets others read,
  // and the bits they share are 0600.
  commitRun("test", [] {
    replaceFile("out.txt", "roster 2\n");
    replaceFile("teamscan.txt", "report 2\n");
  });
  // The level holds the old roster and report: only what both let others read is left.
  EXPECT_EQ(modeOf(kUndoLevelFiles[0]), 0600u);
  ::chmod("out.txt", 0644);
  ::chmod("teamscan.txt", 0644);
  // The first level is still kept, so this one takes slot 1, and its mode follows from the files
  // of this run alone.
  commitRun("test", [] { replaceFile("out.txt", "roster 3\n"); });
  EXPECT_EQ(modeOf(kUndoLevelFiles[1]), 0644u);
}

TEST_F(Journal, LevelsOutOfTheirOrderAreRefused) {
  struct Case {
    std::string name;
    std::function<void()> disorder;
  };
  // The two cases meet different checks. After the swap, undo-1 holds a text that says it was kept
  // as undo-0. With the index turned round, undo-0 is in its own place but is listed as the
  // newest, and its "none" does not match the check of undo-1.
  const std::vector<Case> cases = {
      {"two level files swapped",
       [] {
         const std::string first = contentOf(".league/undo-0");
         put(".league/undo-0", contentOf(".league/undo-1"));
         put(".league/undo-1", first);
       }},
      {"the index lists them the other way round", [] { put(kUndoIndex, "1 0\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused undo leaves its levels and index behind, so they are removed before the next case
    // builds its own pair.
    for (const char* level : kUndoLevelFiles) ::unlink(level);
    ::unlink(kUndoIndex);
    put("out.txt", "0\n");
    commitRun("test", [] { replaceFile("out.txt", "1\n"); });
    commitRun("test", [] { replaceFile("out.txt", "2\n"); });
    c.disorder();
    beginTransaction("league undo");
    EXPECT_NE(fatalMessage([] { undoLastChange(); }).find("the levels are not in the order they were written"),
              std::string::npos);
    abortTransaction();
    EXPECT_EQ(contentOf("out.txt"), "2\n");
  }
}

TEST_F(Journal, UndoCutsAnAppendedFileBackInPlaceOnAFullDisk) {
  const std::string history(200000, 'h');
  put("history.txt", history);
  commitRun("agerun", [] { appendToFile("history.txt", "season 2\n"); });
  struct stat before {};
  ASSERT_EQ(::stat("history.txt", &before), 0);
  {
    // No file may grow past a few kilobytes: a copy of the history could not be written.
    FileSizeLimit full(16 * 1024);
    EXPECT_TRUE(undoRun());
  }
  struct stat after {};
  ASSERT_EQ(::stat("history.txt", &after), 0);
  // Replacing a file by renaming a new one over it would give the name another inode.
  EXPECT_EQ(after.st_ino, before.st_ino) << "cut in place, not replaced by a copy";
  EXPECT_EQ(contentOf("history.txt"), history);
}

// The record a commit writes is the level undo reads: a run interrupted once its files were in
// place, before its record was kept, is kept by the recovery and taken back from it.
TEST_F(Journal, TheCommitRecordIsTheLevelAlsoWhenRecoveryKeepsIt) {
  put("out.txt", "a\n");
  put("history.txt", "h1\n");
  commitRun("agerun", [] {
    replaceFile("out.txt", "b\n");
    appendToFile("history.txt", "h2\n");
  });
  const std::string level = contentOf(".league/undo-0");
  EXPECT_EQ(level.rfind("league commit ", 0), 0u) << level;
  EXPECT_EQ(contentOf(".league/commit"), "<missing>");

  // Every file in place, the record not yet kept: the state a crash after the second flush leaves.
  ASSERT_EQ(::rename(".league/undo-0", ".league/commit"), 0);
  put(".league/run", "agerun\n");
  EXPECT_TRUE(recoverInterruptedRun("test"));
  // The record itself names the slot it is to be kept in, so recovery arrives at the same file
  // with the same bytes.
  EXPECT_EQ(contentOf(".league/undo-0"), level);
  EXPECT_EQ(contentOf(".league/commit"), "<missing>");
  EXPECT_EQ(contentOf(".league/run"), "<missing>");
  EXPECT_EQ(contentOf("out.txt"), "b\n");

  EXPECT_TRUE(undoRun());
  EXPECT_EQ(contentOf("out.txt"), "a\n");
  EXPECT_EQ(contentOf("history.txt"), "h1\n");
}

// A league may hold levels of the form kept before the record became the level: they are still
// taken back, and the first new level chains onto them.
TEST_F(Journal, LevelsOfTheOlderFormAreStillTakenBack) {
  auto check = [](const std::string& bytes) { return hashText(contentHash(bytes)); };
  put("out.txt", "b\n");
  put("history.txt", "h1\nh2\n");
  // A file line gives the name, how to go back, the size and check the run left, and the old mode
  // in octal or "-". For out.txt, copy:2 takes the 2 bytes "a\n" after "data". For history.txt,
  // append:3 cuts back to "h1\n", 6 is the whole size, and the check covers just the tail "h2\n".
  const std::string body = "prev none\nwhen 2026-01-02 03:04:05\ncommand agerun\nwhat a season's growth\n"
                           "file out.txt copy:2 2:" + check("b\n") + " 640\n"
                           "file history.txt append:3 6:" + check("h2\n") + " -\n"
                           "data\na\n";
  const std::string older = "league undo level 2 " + check(body) + "\n" + body;
  put(".league/undo-3", older);
  put(kUndoIndex, "3\n");

  commitRun("test", [] { replaceFile("out.txt", "c\n"); });
  // The index lists levels by age, not by number: the older level in slot 3 comes first, and the
  // new one took the lowest free slot.
  EXPECT_EQ(contentOf(kUndoIndex), "3 0\n");
  // The new level names the check in the older level's head, which ties the two forms into one
  // chain.
  EXPECT_NE(contentOf(".league/undo-0").find("keep .league/undo-0 " + check(body) + "\n"), std::string::npos);
  EXPECT_TRUE(undoRun());
  EXPECT_EQ(contentOf("out.txt"), "b\n");
  EXPECT_TRUE(undoRun());
  EXPECT_EQ(contentOf("out.txt"), "a\n");
  EXPECT_EQ(contentOf("history.txt"), "h1\n");
  struct stat st {};
  ASSERT_EQ(::stat("out.txt", &st), 0);
  // The bits come from the 640 in the older level's line for out.txt.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(contentOf(".league/undo-3"), "<missing>");
  EXPECT_FALSE(undoRun());
}

TEST_F(Journal, OffByDefaultForRunsThatDoNotAskForIt) {
  // SetUp has already turned the journal on; this takes the hook away again, so the commit runs
  // without it.
  enableJournal(false);
  put("out.txt", "a\n");
  commitRun("test", [] { replaceFile("out.txt", "b\n"); });
  EXPECT_EQ(contentOf(kLeagueLog), "<missing>");
  EXPECT_EQ(contentOf(kUndoIndex), "<missing>");
}

}  // namespace
