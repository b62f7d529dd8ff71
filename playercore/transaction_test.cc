/*
 * Checks staged changes from three sides: what the run itself reads while they are pending, what
 * is on disk before and after the commit, and what the next start makes of leftovers. putLeague()
 * and stageRun() give the starting league and the changes, and the two expect functions describe
 * the allowed results, fully applied or untouched. The recovery tests stage nothing through the
 * API: they write the staged copies and the commit record by hand, so the file names and record
 * format here must match those of the code under test.
 */
#include "transaction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fileio.h"
#include "registry.h"
#include "scratch_dir_fixture.h"

namespace {

using Transaction = ScratchDir;

// What is on disk, bypassing the transaction's view.
std::string onDisk(const std::string& name) {
  // Binary mode compares the bytes as they are. A missing file gives a marker, so it can't be
  // confused with an empty one, which gives "".
  std::ifstream in(name, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void putOnDisk(const std::string& name, const std::string& content) {
  // The temporary stream is closed at the end of the statement, so the content is in the file
  // before the caller goes on.
  std::ofstream(name, std::ios::binary | std::ios::trunc) << content;
}

/// Names in the working directory that belong to the transaction.
std::vector<std::string> transactionFiles() {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    std::string name = e.path().filename().string();
    // Searching backwards from position 0 can match at the start of the name alone, so this is a
    // prefix test.
    if (name.rfind(".league-", 0) == 0) found.push_back(name);
  }
  return found;
}

// A league directory with one file of each kind of change.
void putLeague() {
  // teamscan.txt is left out on purpose: stageRun() appends to it to cover a file that does not
  // exist yet.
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
  // A finished commit must also have cleared away its record and staged copies.
  EXPECT_EQ(transactionFiles(), std::vector<std::string>{});
}

void expectLeagueUnchanged() {
  EXPECT_EQ(onDisk("out.txt"), "old roster\n");
  EXPECT_EQ(onDisk("data2.txt"), "log1\n");
  EXPECT_EQ(onDisk("out2.txt"), "old growth log\n");
  EXPECT_EQ(onDisk("teamscan.txt"), "<missing>");
}

// The 5 is the size of "log1\n", the log's length before the run. Recovery can put the tail at
// that offset however much of it was already written. teamscan.txt was staged by an append but is
// recorded as a replace, as it had no earlier content. The closing "end" tells a whole record from
// a cut one.
const char kRecord[] =
    "league commit 1\nprogram agerun\nreplace out.txt\nappend data2.txt 5\nremove out2.txt\nreplace teamscan.txt\nend\n";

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
  // Staging alone leaves no .league- file in the directory.
  EXPECT_EQ(transactionFiles(), std::vector<std::string>{});
  // A file deleted and then written again is simply the new file.
  removeFileIfExists("out2.txt");
  // The append must start from nothing, not from the "old growth log" still on disk.
  appendToFile("out2.txt", "rebuilt\n");
  EXPECT_EQ(contentOf("out2.txt"), "rebuilt\n");
  // Deleted again, so that the commit ends in the state expectRunCommitted() checks.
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
  // After the abort, reads show the disk again instead of the staged text.
  EXPECT_EQ(contentOf("out.txt"), "old roster\n");

  // A write that fails part-way through the commit (as on a full disk): the file size limit lets
  // the small staged files through and stops the 4000-byte one.
  beginTransaction("agerun");
  stageRun();
  replaceFile("data.bak", std::string(4000, 'x'));
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  // Lowering the soft limit alone lets the process raise it again afterwards. Each of the other
  // staged files is far below 1000 bytes.
  limit.rlim_cur = 1000;
  // SIGXFSZ would end the process by default. Ignored, it lets the write fail with an error that
  // the commit can report.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ::setrlimit(RLIMIT_FSIZE, &limit);
  // Limit and handler apply to the whole process, so both are restored before the expectations
  // run.
  std::string message = fatalMessage(commitTransaction);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(message.find("data.bak: cannot write"), std::string::npos) << message;
  EXPECT_NE(message.find("nothing was changed"), std::string::npos) << message;
  expectLeagueUnchanged();
  EXPECT_EQ(onDisk("data.bak"), "<missing>");
  // Staged copies written before the failing one must be gone too.
  EXPECT_EQ(transactionFiles(), std::vector<std::string>{});
}

TEST_F(Transaction, StartCompletesACommittedRunWhereverItStopped) {
  // The states a run can be killed in after its commit point, as the next start finds them.
  struct Case {
    const char* what;
    // Runs after the complete committed state is on disk and moves it on to the point where the
    // run stopped.
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"nothing applied yet", [] {}},
      {"roster renamed into place",
       [] { std::filesystem::rename(".league-new.out.txt", "out.txt"); }},
      {"log tail half written", [] { putOnDisk("data2.txt", "log1\nlog2\nl"); }},
      {"log tail whole, its staged copy not yet deleted", [] { putOnDisk("data2.txt", "log1\nlog2\nlog3\n"); }},
      {"everything applied, record left",
       [] {
         std::filesystem::rename(".league-new.out.txt", "out.txt");
         std::filesystem::rename(".league-new.teamscan.txt", "teamscan.txt");
         putOnDisk("data2.txt", "log1\nlog2\nlog3\n");
         std::filesystem::remove(".league-new.data2.txt");
         std::filesystem::remove("out2.txt");
         // With this file gone, the name agerun in the expected message is still available from
         // the record's program line.
         std::filesystem::remove(".league-run");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    putLeague();
    putOnDisk(".league-run", "agerun\n");
    putOnDisk(".league-new.out.txt", "new roster\n");
    putOnDisk(".league-new.data2.txt", "log2\nlog3\n");
    putOnDisk(".league-new.teamscan.txt", "report\n");
    putOnDisk(".league-commit", kRecord);
    c.arrange();
    testing::internal::CaptureStderr();
    // Started as a different program than the interrupted one: the message must begin with the
    // current name and report the other.
    recoverInterruptedRun("teamscan");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "teamscan: the interrupted run of agerun was completed: the league is as that run left it\n");
    expectRunCommitted();
    // putLeague() does not reset this file, and the cases share one directory, so it would carry
    // over into the next case.
    std::filesystem::remove("teamscan.txt");
  }
}

TEST_F(Transaction, StartRollsBackARunThatDidNotCommit) {
  putLeague();
  putOnDisk(".league-run", "rookiegen\n");
  putOnDisk(".league-new.out.txt", "new roster\n");
  // The record is still under its temporary name and cut in the middle of a word, so the commit
  // point was not reached.
  putOnDisk(".league-commit.tmp", "league commit 1\nprogram rook");
  testing::internal::CaptureStderr();
  recoverInterruptedRun("agerun");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "agerun: the interrupted run of rookiegen was rolled back: the league is as it was before that run\n");
  expectLeagueUnchanged();
  EXPECT_EQ(transactionFiles(), std::vector<std::string>{});

  // A clean directory: nothing to say.
  testing::internal::CaptureStderr();
  recoverInterruptedRun("agerun");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Transaction, DamagedRecordIsNeverActedOn) {
  // In turn: no "end" line, a path leading out of the league directory, a negative length and a
  // wrong first line.
  for (const char* record : {"league commit 1\nprogram agerun\nreplace out.txt\n", "league commit 1\nprogram agerun\nreplace ../out.txt\nend\n",
                             "league commit 1\nprogram agerun\nappend data2.txt -4\nend\n", "other\n"}) {
    SCOPED_TRACE(record);
    putLeague();
    putOnDisk(".league-new.out.txt", "new roster\n");
    putOnDisk(".league-commit", record);
    EXPECT_EQ(fatalMessage([] { recoverInterruptedRun("agerun"); }),
              ".league-commit: the record of an interrupted run is damaged; nothing was changed");
    expectLeagueUnchanged();
  }
}
