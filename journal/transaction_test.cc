#include "journal/transaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/content_hash.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "journal/run_files.h"
#include "playercore/registry.h"
#include "test_util/file_size_limit.h"
#include "test_util/scratch_dir_fixture.h"

namespace {

using Transaction = ScratchDir;

// What is on disk, bypassing the transaction's view.
std::string onDisk(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void putOnDisk(const std::string& name, const std::string& content) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << content;
}

/// Names in the working directory that belong to the transaction.
std::vector<std::string> transactionFiles() {
  std::vector<std::string> found;
  std::error_code missing;
  for (const auto& e : std::filesystem::directory_iterator(".league", missing)) {
    found.push_back(".league/" + e.path().filename().string());
  }
  return found;
}

// A league directory with one file of each kind of change.
void putLeague() {
  putOnDisk("out.txt", "old roster\n");
  putOnDisk("data2.txt", "log1\n");
  putOnDisk("out2.txt", "old growth log\n");
}

// The run staged by stageRun(): out.txt replaced, data2.txt appended, out2.txt deleted, a new file.
void stageRun() {
  replaceFile("out.txt", "new roster\n");
  appendToFile("data2.txt", "log2\n");
  appendToFile("data2.txt", "log3\n");
  removeFileIfExists("out2.txt");
  appendToFile("teamscan.txt", "report\n");
}

void expectRunCommitted() {
  EXPECT_EQ(onDisk("out.txt"), "new roster\n");
  EXPECT_EQ(onDisk("data2.txt"), "log1\nlog2\nlog3\n");
  EXPECT_EQ(onDisk("out2.txt"), "<missing>");
  EXPECT_EQ(onDisk("teamscan.txt"), "report\n");
  EXPECT_EQ(transactionFiles(), std::vector<std::string>{});
}

void expectLeagueUnchanged() {
  EXPECT_EQ(onDisk("out.txt"), "old roster\n");
  EXPECT_EQ(onDisk("data2.txt"), "log1\n");
  EXPECT_EQ(onDisk("out2.txt"), "old growth log\n");
  EXPECT_EQ(onDisk("teamscan.txt"), "<missing>");
}

// The commit record's checksum: the project's one content hash, itself checked against published
// values where it is defined.
std::string sumOf(const std::string& bytes) { return hashText(contentHash(bytes)); }

std::string sized(const std::string& bytes) { return std::to_string(bytes.size()) + " " + sumOf(bytes); }

/// A whole record with a correct checksum over `body` (everything before its last line).
std::string sealed(const std::string& body) { return body + "end " + sumOf(body) + "\n"; }

// The record a commit of stageRun() writes.
const std::string kRecord = sealed("league commit 3\nprogram agerun\nreplace out.txt " + sized("new roster\n") +
                                   "\nappend data2.txt 5 " + sized("log2\nlog3\n") + "\nremove out2.txt\nreplace teamscan.txt " +
                                   sized("report\n") + "\n");

// The staged files of a commit of stageRun() that stopped right after its commit point.
void putCommittedRun() {
  putOnDisk(".league/run", "agerun\n");
  putOnDisk(".league/new.out.txt", "new roster\n");
  putOnDisk(".league/new.data2.txt", "log2\nlog3\n");
  putOnDisk(".league/new.teamscan.txt", "report\n");
  putOnDisk(".league/commit", kRecord);
}

}  // namespace

TEST_F(Transaction, RunSeesItsOwnChangesAndTheLeagueOnlyAfterCommit) {
  putLeague();
  beginTransaction("agerun");
  stageRun();
  // The run reads what it staged; nothing reached the files yet.
  EXPECT_EQ(contentOf("out.txt"), "new roster\n");
  EXPECT_EQ(contentOf("data2.txt"), "log1\nlog2\nlog3\n");
  EXPECT_EQ(contentOf("out2.txt"), "<missing>");
  EXPECT_EQ(countLines("data2.txt"), 3);
  EXPECT_EQ(lastByteOfFile("teamscan.txt"), '\n');
  EXPECT_EQ(lastByteOfFile("out2.txt"), std::nullopt);
  expectLeagueUnchanged();
  EXPECT_EQ(transactionFiles(), std::vector<std::string>{});
  // A file deleted and then written again is simply the new file.
  removeFileIfExists("out2.txt");
  appendToFile("out2.txt", "rebuilt\n");
  EXPECT_EQ(contentOf("out2.txt"), "rebuilt\n");
  removeFileIfExists("out2.txt");

  commitTransaction();
  EXPECT_FALSE(transactionActive());
  expectRunCommitted();
}

TEST_F(Transaction, AbortedOrFailedCommitChangesNothing) {
  putLeague();
  beginTransaction("agerun");
  stageRun();
  abortTransaction();
  expectLeagueUnchanged();
  EXPECT_EQ(contentOf("out.txt"), "old roster\n");

  // A write that fails part-way through the commit (as on a full disk): the file size limit lets
  // the small staged files through and stops the 4000-byte one.
  beginTransaction("agerun");
  stageRun();
  replaceFile("data.bak", std::string(4000, 'x'));
  std::string message;
  {
    FileSizeLimit limit(1000);
    message = fatalMessage(commitTransaction);
  }
  EXPECT_NE(message.find("data.bak: cannot write"), std::string::npos) << message;
  EXPECT_NE(message.find("nothing was changed"), std::string::npos) << message;
  expectLeagueUnchanged();
  EXPECT_EQ(onDisk("data.bak"), "<missing>");
  EXPECT_EQ(transactionFiles(), std::vector<std::string>{});
}

TEST_F(Transaction, StartCompletesACommittedRunWhereverItStopped) {
  // The states a run can be killed in after its commit point, as the next start finds them.
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"nothing applied yet", [] {}},
      {"roster renamed into place",
       [] { std::filesystem::rename(".league/new.out.txt", "out.txt"); }},
      {"log tail half written", [] { putOnDisk("data2.txt", "log1\nlog2\nl"); }},
      {"log tail whole, its staged copy not yet deleted", [] { putOnDisk("data2.txt", "log1\nlog2\nlog3\n"); }},
      {"everything applied, record left",
       [] {
         std::filesystem::rename(".league/new.out.txt", "out.txt");
         std::filesystem::rename(".league/new.teamscan.txt", "teamscan.txt");
         putOnDisk("data2.txt", "log1\nlog2\nlog3\n");
         std::filesystem::remove(".league/new.data2.txt");
         std::filesystem::remove("out2.txt");
         std::filesystem::remove(".league/run");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putLeague();
    putCommittedRun();
    c.arrange();
    testing::internal::CaptureStderr();
    recoverInterruptedRun("teamscan");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "teamscan: the interrupted run of agerun was completed: the league is as that run left it\n");
    expectRunCommitted();
    std::filesystem::remove("teamscan.txt");
  }
}

TEST_F(Transaction, StartRollsBackARunThatDidNotCommit) {
  putLeague();
  putOnDisk(".league/run", "rookiegen\n");
  putOnDisk(".league/new.out.txt", "new roster\n");
  putOnDisk(".new.data2.txt", "log2\n");
  putOnDisk(".league/.new.undo-levels", "0\n");
  // A keeper's own file of such a name is no run's: it stays.
  putOnDisk(".new.notes.txt", "my notes\n");
  putOnDisk(".league/commit.tmp", "league commit 1\nprogram rook");
  testing::internal::CaptureStderr();
  recoverInterruptedRun("agerun");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "agerun: an interrupted run of rookiegen left run files but no commit record; it had not reached its "
            "commit point, so no league file was changed: its files were removed\n");
  expectLeagueUnchanged();
  EXPECT_EQ(transactionFiles(), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(".new.data2.txt"));
  EXPECT_EQ(onDisk(".new.notes.txt"), "my notes\n");

  // The marker alone may be all a completed run left: that cannot be told, and is not claimed.
  putOnDisk(".league/run", "league sign\n");
  testing::internal::CaptureStderr();
  recoverInterruptedRun("agerun");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "agerun: a run of league sign left its marker but no commit record and no staged file: it stopped before "
            "it changed anything, or it had completed; no league file is half changed, and the marker was removed\n");
  expectLeagueUnchanged();
  EXPECT_EQ(transactionFiles(), std::vector<std::string>{});

  // A clean directory: nothing to say.
  testing::internal::CaptureStderr();
  recoverInterruptedRun("agerun");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Transaction, RecordUnderItsFirstNameIsCompletedOnlyWhenItAndAllItNamesAreWhole) {
  // A power cut after the first flush may lose the record's rename while some files are in
  // place already; one before it may leave any of the run's files short or missing.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool completed;
  };
  const std::vector<Case> cases = {
      {"every file staged", [] {}, true},
      {"roster renamed into place, the record's rename lost",
       [] { std::filesystem::rename(".league/new.out.txt", "out.txt"); }, true},
      {"a staged file cut short", [] { putOnDisk(".league/new.data2.txt", "log2\n"); }, false},
      {"a staged file missing, its league file as before",
       [] { std::filesystem::remove(".league/new.teamscan.txt"); }, false},
      {"the record cut off", [] { putOnDisk(".league/commit.tmp", kRecord.substr(0, kRecord.size() - 9)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putLeague();
    putCommittedRun();
    std::filesystem::rename(".league/commit", ".league/commit.tmp");
    c.arrange();
    testing::internal::CaptureStderr();
    recoverInterruptedRun("teamscan");
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.completed) {
      EXPECT_EQ(said, "teamscan: the interrupted run of agerun was completed: the league is as that run left it\n");
      expectRunCommitted();
    } else {
      EXPECT_EQ(said.rfind("teamscan: an interrupted run of agerun left run files but no commit record", 0), 0u)
          << said;
      expectLeagueUnchanged();
      EXPECT_EQ(transactionFiles(), std::vector<std::string>{});
    }
    std::filesystem::remove("teamscan.txt");
  }
}

TEST_F(Transaction, AnOlderVersionsRunFilesBesideTheLeagueAreRecoveredFromTheFolder) {
  // A run an older version left committed, its files beside the league's.
  putLeague();
  putCommittedRun();
  for (const char* name : {"run", "new.out.txt", "new.data2.txt", "new.teamscan.txt", "commit"}) {
    std::filesystem::rename(std::string(".league/") + name, std::string(".league-") + name);
  }
  testing::internal::CaptureStderr();
  EXPECT_TRUE(recoverInterruptedRun("teamscan"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "teamscan: the interrupted run of agerun was completed: the league is as that run left it\n");
  expectRunCommitted();
  EXPECT_FALSE(std::filesystem::exists(".league-commit"));

  // One beside a record of this version cannot be told apart from it: refused, then set aside.
  putOnDisk(".league-commit", kRecord);
  putOnDisk(".league/commit", kRecord);
  EXPECT_EQ(fatalMessage([] { recoverInterruptedRun("agerun"); })
                .rfind(".league-commit: is a run file of an older version, and .league/commit is there too", 0),
            0u);
  const std::string dir = setAsideRunFiles();
  EXPECT_EQ(onDisk(dir + "/.league-commit"), kRecord);
  EXPECT_EQ(onDisk(dir + "/commit"), kRecord);
  EXPECT_FALSE(recoverInterruptedRun("agerun"));
  expectRunCommitted();
}

TEST_F(Transaction, DamagedRecordIsNeverActedOn) {
  // Records no run of this directory wrote, or that its files do not bear out. A forged record
  // must not delete the registry, and none of them may change a file.
  struct Case {
    const char* what;
    std::string record;
    std::string problem;
  };
  const std::string head = "league commit 3\nprogram agerun\n";
  const std::string undoHead = head + "remove out2.txt\nkeep .league/undo-0 none\nwhen t\ncommand agerun\nwhat w\n";
  const std::vector<Case> cases = {
      {"cut off", kRecord.substr(0, kRecord.size() - 20), "it is not complete"},
      {"a hand-made removal", head + "remove data.txt\nend\n", "it is not complete"},
      {"a changed byte", std::string(kRecord).replace(kRecord.find("out2"), 4, "data"), "its checksum does not match"},
      {"an older version", sealed("league commit 1\nprogram agerun\nremove data.txt\n"), "it is not a record of this version"},
      {"a path outside", sealed(head + "remove ../out.txt\n"), "line 3 names no league file"},
      {"a file the league does not keep", sealed(head + "remove notes.txt\n"), "line 3 names no league file"},
      {"a run file", sealed(head + "remove .league/run\n"), "line 3 names no league file"},
      {"an unknown step", sealed(head + "truncate data.txt\n"), "line 3 is no step a run takes"},
      {"a negative size", sealed(head + "append data2.txt -4 " + sized("x") + "\n"), "line 3 is no step a run takes"},
      {"a file named twice", sealed(head + "remove out2.txt\nremove out2.txt\n"), "line 4 names out2.txt a second time"},
      {"kept as a file that is no undo level",
       sealed(head + "remove out2.txt\nkeep out.txt none\nwhen t\ncommand agerun\nwhat w\ndata 0\n\n"),
       "line 4 names no undo level"},
      {"copies shorter than their steps say", sealed(undoHead + "undo out2.txt copy:10 644\ndata 3\nabc\n"),
       "a copy is cut short"},
      {"copies longer than the record says", sealed(undoHead + "undo out2.txt copy:3 644\ndata 3\nabcd\n"),
       "line 9 does not give the size of the copies"},
      {"an undo step for a file the run did not change", sealed(undoHead + "undo out.txt copy:3 644\ndata 3\nabc\n"),
       "line 8 takes back a file the run did not change"},
      {"an undo step for the log", sealed(undoHead + "undo league.log append:0 -\ndata 0\n\n"),
       "line 8 names no league file"},
      {"staged bytes that differ", sealed(head + "replace out.txt " + sized("other roster\n") + "\n"),
       ".league/new.out.txt does not hold what the record says"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putLeague();
    putOnDisk("data.txt", "registry\n");
    putOnDisk(".league/new.out.txt", "new roster\n");
    putOnDisk(".league/commit", c.record);
    const std::string message = fatalMessage([] { recoverInterruptedRun("agerun"); });
    EXPECT_EQ(message, ".league/commit: the record of an interrupted run is damaged (" + c.problem +
                           "); nothing was changed; run 'league recover' to set the run files aside (it deletes "
                           "nothing) and use the league as its files are now");
    expectLeagueUnchanged();
    EXPECT_EQ(onDisk("data.txt"), "registry\n");
    EXPECT_EQ(onDisk(".league/commit"), c.record);
    // league check reads the same problem without changing anything.
    const std::vector<RunFileProblem> problems = runFileProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, ".league/commit");
    EXPECT_EQ(problems[0].problem.rfind("the record of an interrupted run is damaged (" + c.problem + ")", 0), 0u)
        << problems[0].problem;
    EXPECT_EQ(onDisk(".league/commit"), c.record);
    std::filesystem::remove(".league/commit");
  }
}

// Whatever holds the hidden folder's name but a folder stops every program before anything is
// looked for inside it, with the remedy that loses nothing; the link's remedy, run as given,
// brings the undo levels home.
TEST_F(Transaction, WhatHoldsTheHiddenFoldersNameIsAnsweredWithARemedyThatLosesNothing) {
  namespace fs = std::filesystem;
  const std::string linkIntro =
      ".league: is a symbolic link to '%s', but the league keeps its undo levels and season seeds in a folder of its "
      "own here and writes through no link, as a run's files would land outside the league; ";
  const std::string copyRemedy =
      "to keep them, replace the link with a copy of the folder it points to: cp -a '%s/.' %s && rm .league && mv "
      "%s .league (the folder it points to stays as it is)";
  const std::string asideRemedy =
      ", but the league keeps its undo levels and season seeds in a folder of that name; move it aside, which loses "
      "nothing: mv .league %s. If the league's folder was put elsewhere, move it back as .league; otherwise the "
      "next run starts a new folder, and the seasons played before it can no longer be undone";
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string message;
    bool remedyRestoresTheFolder;
  };
  const auto moveFolderTo = [](const std::string& where) {
    fs::create_directories(where);
    fs::rename(".league", where + "/state");
  };
  const std::vector<Case> cases = {
      {"a link to the folder",
       [&] {
         moveFolderTo("elsewhere");
         fs::create_directory_symlink("elsewhere/state", ".league");
       },
       formatText((linkIntro + copyRemedy).c_str(), "elsewhere/state", "elsewhere/state", ".league.copy", ".league.copy"),
       true},
      {"a link to the folder, with the copy's first name taken",
       [&] {
         moveFolderTo("it's here");
         fs::create_directory_symlink("it's here/state", ".league");
         putOnDisk(".league.copy", "keeper's\n");
       },
       formatText((linkIntro + copyRemedy).c_str(), "it'\\''s here/state", "it'\\''s here/state", ".league.copy-2",
                  ".league.copy-2"),
       true},
      {"a link that leads nowhere", [] {
         fs::remove_all(".league");
         fs::create_symlink("gone", ".league");
       },
       formatText(linkIntro.c_str(), "gone") +
           "the link leads to no folder. If that folder was moved, copy it here in place of the link: rm .league && "
           "cp -a FOLDER .league; removing the link alone (rm .league) starts a new folder without undo levels",
       false},
      {"a file", [] {
         fs::remove_all(".league");
         putOnDisk(".league", "notes\n");
       },
       ".league: is a file" + formatText(asideRemedy.c_str(), ".league.aside"), false},
      {"a file, with the first name aside taken",
       [] {
         fs::remove_all(".league");
         putOnDisk(".league", "notes\n");
         putOnDisk(".league.aside", "older notes\n");
       },
       ".league: is a file" + formatText(asideRemedy.c_str(), ".league.aside-2"), false},
      {"a FIFO", [] {
         fs::remove_all(".league");
         ASSERT_EQ(::mkfifo(".league", 0644), 0);
       },
       ".league: is neither a folder nor a file" + formatText(asideRemedy.c_str(), ".league.aside"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(".league");
    putLeague();
    putOnDisk(".league/undo-levels", "levels\n");
    c.plant();
    const auto kind = fs::symlink_status(".league").type();
    EXPECT_EQ(fatalMessage([] { recoverInterruptedRun("agerun"); }), c.message);
    EXPECT_EQ(fatalMessage([] { ensureStateDir(); }), c.message);
    const std::vector<RunFileProblem> problems = runFileProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file + ": " + problems[0].problem, c.message);
    expectLeagueUnchanged();
    EXPECT_EQ(fs::symlink_status(".league").type(), kind);
    if (c.remedyRestoresTheFolder) {
      const std::string remedy = c.message.substr(c.message.find("cp -a "));
      ASSERT_EQ(std::system(remedy.substr(0, remedy.find(" (the folder")).c_str()), 0) << remedy;
      EXPECT_EQ(fs::symlink_status(".league").type(), fs::file_type::directory);
      EXPECT_EQ(onDisk(".league/undo-levels"), "levels\n");
      EXPECT_FALSE(recoverInterruptedRun("agerun"));
    }
    for (const char* name : {".league", ".league.copy", ".league.aside", ".league.aside-2", "elsewhere", "it's here"}) {
      fs::remove_all(name);
    }
  }
}

TEST_F(Transaction, RunFilesThatAreNoFilesAreRefusedAtOnce) {
  // A FIFO would make a reader wait for ever, a link point anywhere, a huge file be printed.
  struct Case {
    const char* what;
    const char* name;
    std::function<void()> plant;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {"FIFO as the record", ".league/commit", [] { ASSERT_EQ(::mkfifo(".league/commit", 0644), 0); },
       "is not a regular file, so no run wrote it"},
      {"FIFO as the marker", ".league/run", [] { ASSERT_EQ(::mkfifo(".league/run", 0644), 0); },
       "is not a regular file, so no run wrote it"},
      {"link as the record", ".league/commit", [] { std::filesystem::create_symlink("out.txt", ".league/commit"); },
       "is a symbolic link, not a file a run wrote"},
      {"directory as a staged file", ".league/new.out.txt",
       [] { std::filesystem::create_directory(".league/new.out.txt"); }, "is not a regular file, so no run wrote it"},
      {"huge record", ".league/commit",
       [] {
         putOnDisk(".league/commit", "x");
         std::filesystem::resize_file(".league/commit", kMaxRecordSize + 1);  // sparse: takes no room
       },
       "is larger than any run writes (" + std::to_string(kMaxRecordSize + 1) + " bytes)"},
      {"huge marker", ".league/run", [] { putOnDisk(".league/run", std::string(100000, 'x')); },
       "is larger than any run writes (100000 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putLeague();
    c.plant();
    EXPECT_EQ(fatalMessage([] { recoverInterruptedRun("agerun"); }).rfind(std::string(c.name) + ": " + c.problem, 0), 0u)
        << fatalMessage([] { recoverInterruptedRun("agerun"); });
    expectLeagueUnchanged();
    const std::vector<RunFileProblem> problems = runFileProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, c.name);

    // Setting the run files aside moves them, whatever they are, and the league starts again.
    const std::string dir = setAsideRunFiles();
    EXPECT_EQ(dir, "league-interrupted-run-1");
    const std::string asideName = std::filesystem::path(c.name).filename().string();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir + "/" + asideName))) << asideName;
    EXPECT_EQ(transactionFiles(), std::vector<std::string>{});
    EXPECT_FALSE(recoverInterruptedRun("agerun"));
    EXPECT_EQ(runFileProblems().size(), 0u);
    expectLeagueUnchanged();
    std::filesystem::remove_all(dir);
  }
}

TEST_F(Transaction, EveryByteOfTheProgramNameRoundTripsThroughTheRecord) {
  putLeague();
  // A record of the version before (the changes alone) is completed too, with its program's name
  // read back byte for byte.
  putCommittedRun();
  const std::string program = "league 100%\n\x8d\x60 view";
  const std::string escaped = "league%20100%25%0A%8D%60%20view";
  putOnDisk(".league/commit", sealed("league commit 2\nprogram " + escaped + kRecord.substr(kRecord.find("\nreplace"),
                                                                                            kRecord.rfind("end ") - kRecord.find("\nreplace"))));
  testing::internal::CaptureStderr();
  EXPECT_TRUE(recoverInterruptedRun("teamscan"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "teamscan: the interrupted run of " + program + " was completed: the league is as that run left it\n");
  expectRunCommitted();
}

TEST_F(Transaction, CommitKeepsModesAndRefusesLinksAndReadOnlyFiles) {
  namespace fs = std::filesystem;
  // A replaced file keeps its mode; a copy made in a run takes its source's.
  putLeague();
  putOnDisk("data.txt", "registry\n");
  fs::permissions("out.txt", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions("data.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  beginTransaction("agerun");
  ASSERT_EQ(copyFile("data.txt", "data.bak"), "");
  stageRun();
  commitTransaction();
  expectRunCommitted();
  EXPECT_EQ(fs::status("out.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status("data.bak").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // A link at a league file's name is neither broken nor written through; a file without a write
  // bit is not replaced, even for root, who passes access(). Nothing changes either way.
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"linked roster", [] { fs::rename("out.txt", "real.txt"); fs::create_symlink("real.txt", "out.txt"); },
       "out.txt: is a symbolic link"},
      {"linked log", [] { fs::rename("data2.txt", "real.txt"); fs::create_symlink("real.txt", "data2.txt"); },
       "data2.txt: is a symbolic link"},
      {"read-only roster", [] { fs::permissions("out.txt", fs::perms::owner_read | fs::perms::group_read); },
       "out.txt: cannot replace: the file is read-only"},
      {"read-only log", [] { fs::permissions("data2.txt", fs::perms::owner_read); },
       "data2.txt: cannot append: the file is read-only"},
      {"read-only growth log", [] { fs::permissions("out2.txt", fs::perms::owner_read); },
       "out2.txt: cannot delete: the file is read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("real.txt");
    fs::remove("out.txt");
    fs::remove("data2.txt");
    fs::remove("out2.txt");
    putLeague();
    fs::remove("teamscan.txt");
    c.plant();
    beginTransaction("agerun");
    stageRun();
    const std::string message = fatalMessage(commitTransaction);
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    EXPECT_NE(message.find("nothing was changed"), std::string::npos) << message;
    expectLeagueUnchanged();
    EXPECT_EQ(transactionFiles(), std::vector<std::string>{});
  }
}

TEST_F(Transaction, APathToALeagueFileIsStagedUnderItsNameAndOtherFilesAreRefused) {
  putLeague();
  beginTransaction("agerun");
  // However the path is spelt, the run reads and writes the staged league file, not the disk.
  replaceFile("./out.txt", "new roster\n");
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(contentOf(here + "/out.txt"), "new roster\n");
  EXPECT_EQ(contentOf("out.txt"), "new roster\n");
  EXPECT_EQ(onDisk("out.txt"), "old roster\n");
  appendToFile("./data2.txt", "log2\n");
  EXPECT_EQ(countLines("./data2.txt"), 2);
  EXPECT_EQ(countLines(here + "/data2.txt"), 2);
  EXPECT_EQ(onDisk("data2.txt"), "log1\n");
  // A file of the directory that is no league file has no place in a run.
  EXPECT_EQ(fatalMessage([] { replaceFile("notes.txt", "x"); }),
            "notes.txt: is not a league file; a run changes only the league's own files");
  EXPECT_EQ(fatalMessage([] { appendToFile("./.league/run", "x"); }),
            ".league/run: is not a league file; a run changes only the league's own files");
  abortTransaction();
  EXPECT_EQ(onDisk("notes.txt"), "<missing>");
}

// A run that changes a long file a little at a time reads only the end it needs, overwrites
// only the bytes it changes, and tells a reader that kept the file whether anything changed it
// since; all of it as the run sees the file, never as it is on disk.
TEST_F(Transaction, ARunReadsEndsAndOverwritesBytesOfItsFilesAsStaged) {
  putLeague();
  beginTransaction("agerun");
  stageRun();
  struct EndCase {
    const char* file;
    std::size_t offset;
    std::optional<std::pair<std::size_t, std::string>> end;  // size and bytes
  };
  const std::vector<EndCase> ends = {
      {"data2.txt", 2, {{15, "g1\nlog2\nlog3\n"}}},  // part on disk, then the run's tail
      {"data2.txt", 5, {{15, "log2\nlog3\n"}}},
      {"data2.txt", 12, {{15, "g3\n"}}},
      {"data2.txt", 99, {{15, ""}}},
      {"out.txt", 4, {{11, "roster\n"}}},  // replaced
      {"out2.txt", 0, std::nullopt},       // removed
      {"missing.txt", 0, std::nullopt},
  };
  for (const EndCase& c : ends) {
    SCOPED_TRACE(std::string(c.file) + " from " + std::to_string(c.offset));
    const std::optional<FileEnd> end = readFileEnd(c.file, c.offset);
    ASSERT_EQ(end.has_value(), c.end.has_value());
    if (end) {
      EXPECT_EQ(std::make_pair(end->size, end->bytes), *c.end);
    }
  }

  expectLeagueUnchanged();
  abortTransaction();
}

// The registry read by one update is trusted by the next only while the run has not changed
// data.txt in between; a change by any other writer of the run is read.
TEST_F(Transaction, RegistryUpdatesInARunSeeEveryOtherChangeOfTheRegistry) {
  putOnDisk("data.txt", "Ito 10 20 1.00\nKato 10 30 2.00\n");
  beginTransaction("agerun");
  auto ageByOne = [](RegistryEntry& e) { e.age += 1; };
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Ito", ageByOne));
  replaceFile("data.txt", "Ito 10 50 1.00\nKato 10 30 2.00\n");
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Ito", ageByOne));
  EXPECT_EQ(contentOf("data.txt"), "Ito 10 51 1.00\nKato 10 30 2.00\n");
  appendToFile("data.txt", "Sato 10 40 3.00\n");
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Sato", ageByOne));
  ASSERT_TRUE(updateRegistryEntry("data.txt", "Kato", ageByOne));
  EXPECT_EQ(contentOf("data.txt"), "Ito 10 51 1.00\nKato 10 31 2.00\nSato 10 41 3.00\n");
  abortTransaction();
  EXPECT_EQ(onDisk("data.txt"), "Ito 10 20 1.00\nKato 10 30 2.00\n");
}
