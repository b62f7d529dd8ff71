// Front-door cases: see front_door.h.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/front_door.h"

namespace {

namespace fs = std::filesystem;

// Checks what the programs do to files: where an output may go, how an existing file is replaced,
// which modes survive, and what happens on run files or links that no run made. Nearly all of it
// is tables of DoorCase rows, giving a name, a preparation, a command line, the status, a piece of
// the error text, the paths that may change, the environment and a closing check; runDoorCase
// plays each. Paths on the command line start from the league directory, those in the list of
// changes from the directory above, l.top.
unsigned modeOf(const std::string& path) {
  struct stat st {};
  // lstat reports on a symbolic link itself, so a file that had been swapped for a link would not
  // pass with its target's mode.
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  // The mask drops the file type and keeps the permission bits: 0100600 becomes 0600.
  return st.st_mode & 07777;
}

// After any refusal the league must still be usable: a run that changes nothing but the report.
void leagueStillRuns(const DoorLeague& league, const RunResult&) {
  // Meant as the `check` of a refused case, after which a lock or run file left behind would stop
  // this run too. It writes teamscan.txt, so a case that uses it has to list that file as changed.
  RunResult next = league.run({"teamscan"});
  EXPECT_EQ(next.status, 0) << next.err;
}

// The end of the message, shared by the rows below. Some put the quoted name in front of it,
// others look for this part alone.
const char kLeagueKeeps[] = "is a file the league keeps; the output would replace it";

TEST(FrontDoorOutput, OutputThatIsNoPlainFileOfTheUserIsRefusedAndLocksNothing) {
  auto mkdirPublic = [](DoorLeague& l) { fs::create_directory(l.file("public")); };
  // The same files are reached by several spellings: plainly, through ./ and .., through a linked
  // directory and by a hard link. Each must be refused, so comparing the name as typed would not
  // be enough. A control character in the name is shown escaped, which keeps the message on one
  // line.
  const std::vector<DoorCase> cases = {
      {"an existing directory", mkdirPublic, {"league", "view", "-o", "public"}, 1,
       "'public': is a directory; name a file in it"},
      {"the league directory", {}, {"league", "view", "-o", "."}, 1, "'.': is a directory"},
      {"the directory above", {}, {"league", "export", "--format", "csv", "-o", ".."}, 1, "'..': is a directory"},
      {"an empty name", {}, {"league", "view", "-o", ""}, 1, "'': the output file name is empty"},
      {"a blank name", {}, {"league", "export", "--format", "json", "-o", " "}, 1, "' ': the output file name is empty"},
      {"a newline in the name", {}, {"league", "view", "-o", "a\nb.html"}, 1,
       "'a\\x0ab.html': a file name with a control character is refused"},
      {"the roster", {}, {"league", "view", "-o", "out.txt"}, 1, std::string("'out.txt': ") + kLeagueKeeps},
      {"the registry", {}, {"league", "export", "--format", "json", "-o", "data.txt"}, 1,
       std::string("'data.txt': ") + kLeagueKeeps},
      {"the history through ./", {}, {"league", "view", "-o", "./history.txt"}, 1,
       std::string("'./history.txt': ") + kLeagueKeeps},
      {"a backup", {}, {"league", "export", "--format", "csv", "-o", "out.bak"}, 1,
       std::string("'out.bak': ") + kLeagueKeeps},
      {"the season's seeds", {}, {"league", "view", "-o", "season.seeds"}, 1, kLeagueKeeps},
      {"the prospects through ..", {}, {"league", "view", "-o", "../league/prospects.txt"}, 1, kLeagueKeeps},
      {"a run file", {}, {"league", "view", "-o", ".league/commit"}, 1,
       "'.league/commit': is in .league, where the league keeps its own files"},
      {"a template", {}, {"league", "export", "--format", "csv", "-o", "teamdata.txt"}, 1, kLeagueKeeps},
      {"the registry as a database", {}, {"league", "export", "--format", "sqlite", "-o", "data.txt"}, 1,
       std::string("'data.txt': ") + kLeagueKeeps},
      {"the league through a linked directory",
       [](DoorLeague& l) { fs::create_directory_symlink("league", l.top.path() + "/alias"); },
       {"league", "view", "-o", "../alias/data2.txt"}, 1, kLeagueKeeps},
      {"a hard link to the registry", [](DoorLeague& l) { fs::create_hard_link(l.file("data.txt"), l.file("copy.txt")); },
       {"league", "export", "--format", "json", "-o", "copy.txt"}, 1, "is a file the league keeps (under another name)"},
      {"a link to the roster", [](DoorLeague& l) { fs::create_symlink("out.txt", l.file("page.html")); },
       {"league", "view", "-o", "page.html"}, 1, "'page.html': is a symbolic link; name the file itself"},
      {"a link outside the league", [](DoorLeague& l) { fs::create_symlink("../elsewhere.csv", l.file("r.csv")); },
       {"league", "export", "--format", "csv", "-o", "r.csv"}, 1, "'r.csv': is a symbolic link"},
      {"a missing directory", {}, {"league", "view", "-o", "/no/such/dir/x.html"}, 1,
       "'/no/such/dir/x.html': cannot use its directory /no/such/dir: No such file or directory (no file was written)"},
      {"a read-only file", [](DoorLeague& l) { writeFile(l.file("old.csv"), "old\n"); fs::permissions(l.file("old.csv"), fs::perms::owner_read); },
       {"league", "export", "--format", "csv", "-o", "old.csv"}, 1, "'old.csv': is read-only; it was not replaced"},
  };
  // Taken by value because the table is const and each row still gets its check and its list of
  // changes here.
  for (DoorCase c : cases) {
    c.check = leagueStillRuns;
    // The follow-up run writes its report.
    c.changes = {"league/teamscan.txt"};
    runDoorCase(c);
  }
}

// The rows that succeed list just the output file as changed, so a temporary file left beside it
// would count as a difference.
TEST(FrontDoorOutput, OutputIsWrittenThroughAUniqueTemporaryFileAndKeepsItsMode) {
  const std::vector<DoorCase> cases = {
      {"a name with spaces", {}, {"league", "view", "-o", "League Page.html"}, 0, "", {"league/League Page.html"},
       {"LANG=C", "LC_ALL=C"},
       [](const DoorLeague& l, const RunResult&) {
         EXPECT_EQ(readFile(l.file("League Page.html")).rfind("<!DOCTYPE html>", 0), 0u);
       }},
      {"beside a file at the old temporary name and a link at it",
       [](DoorLeague& l) {
         // Both names are ones a writer with a fixed temporary name might use. Opening the first
         // would overwrite someone's file, and opening the second would write through the link
         // into victim.txt; neither is listed as changed.
         writeFile(l.top.path() + "/report.csv.tmp", "someone's file\n");
         writeFile(l.top.path() + "/victim.txt", "victim\n");
         fs::create_symlink("victim.txt", l.top.path() + "/.report.csv.tmp");
       },
       {"league", "export", "--format", "csv", "-o", "../report.csv"}, 0, "", {"report.csv"}, {"LANG=C", "LC_ALL=C"},
       [](const DoorLeague& l, const RunResult&) {
         // The file at the old fixed name and the file behind the link are the harness's to compare.
         EXPECT_EQ(readFile(l.top.path() + "/report.csv").rfind("club,club_name,", 0), 0u);
       }},
      {"over a file the user keeps private",
       [](DoorLeague& l) {
         writeFile(l.top.path() + "/data.json", "{}\n");
         // Sets the mode to exactly 0600, as permissions() replaces the bits unless told
         // otherwise.
         fs::permissions(l.top.path() + "/data.json", fs::perms::owner_read | fs::perms::owner_write);
       },
       {"league", "export", "--format", "json", "-o", "../data.json"}, 0, "", {"data.json"}, {"LANG=C", "LC_ALL=C"},
       [](const DoorLeague& l, const RunResult&) {
         // A file put in place of another has a mode of its own, so 0600 survives only if the
         // export carries it over.
         EXPECT_EQ(modeOf(l.top.path() + "/data.json"), 0600u);
         EXPECT_EQ(readFile(l.top.path() + "/data.json").rfind("{\"schemaVersion\":4,", 0), 0u);
       }},
      {"a database over a file the user keeps private",
       [](DoorLeague& l) {
         // The old content is no database, so the export has to replace the file and cannot open
         // it and add to it.
         writeFile(l.top.path() + "/league.db", "old\n");
         fs::permissions(l.top.path() + "/league.db", fs::perms::owner_read | fs::perms::owner_write);
       },
       {"league", "export", "--format", "sqlite", "-o", "../league.db"}, 0, "", {"league.db"}, {"LANG=C", "LC_ALL=C"},
       [](const DoorLeague& l, const RunResult&) {
         EXPECT_EQ(modeOf(l.top.path() + "/league.db"), 0600u);
         // The header is 16 bytes and the last is a NUL. The length is given because a string
         // built from the literal alone would stop at 15.
         EXPECT_EQ(readFile(l.top.path() + "/league.db").rfind(std::string("SQLite format 3\0", 16), 0), 0u);
       }},
      // SQLite fails part way on a full disk: the old file stays, and no temporary file is left.
      {"a database on a full disk", [](DoorLeague& l) { writeFile(l.top.path() + "/league.db", "old\n"); },
       {"sh", "-c", "ulimit -f 8; trap '' XFSZ; exec \"$0\" \"$@\"", programPath("league"), "export", "--format",
        "sqlite", "-o", "../league.db"},
       1, "league export: '../league.db': cannot write the database: ", {}, {"LANG=C", "LC_ALL=C"}},
  };
  // In the full-disk row the shell limits the file size, ignores SIGXFSZ so that a write past the
  // limit returns an error instead of killing the process, and then becomes the league program:
  // the word after the script is $0, the rest are its arguments. The list of changes is empty, so
  // the old league.db must remain as it was.
  for (const DoorCase& c : cases) runDoorCase(c);
}

// A record of the form runs write, with a checksum that does not match: as a user or a tool
// might leave one by hand.
const char kForgedRecord[] = "league commit 2\nprogram agerun\nremove data.txt\nend 0123456789abcdef\n";

// The record asks for data.txt to be removed, so a program that acted on it without comparing the
// checksum would delete the registry.
void forgeRecord(DoorLeague& l) { writeFile(l.file(".league/commit"), kForgedRecord); }

TEST(FrontDoorOutput, RunFilesNoRunWroteAreLeftAloneWithTheCommandThatGetsTheLeagueGoing) {
  const std::string hint = "run 'league recover' to set the run files aside";
  // Three ways a run file can be wrong: its checksum, its type and its size. Opening a FIFO to
  // read normally waits for a writer, so the type has to be known before the open or the program
  // would hang. The huge marker is 1 << 20 bytes, the 1048576 in its message.
  const std::vector<DoorCase> refused = {
      {"a forged record that would delete the registry", forgeRecord, {"agerun"}, 1,
       "agerun: .league/commit: the record of an interrupted run is damaged (its checksum does not match); nothing "
       "was changed; " + hint},
      {"a FIFO as the run marker", [](DoorLeague& l) { ASSERT_EQ(::mkfifo(l.file(".league/run").c_str(), 0644), 0); },
       {"teamscan"}, 1, ".league/run: is not a regular file, so no run wrote it; nothing was changed; " + hint},
      {"a huge marker", [](DoorLeague& l) { writeFile(l.file(".league/run"), std::string(1 << 20, '\n')); },
       {"league", "show", "1"}, 1, ".league/run: is larger than any run writes (1048576 bytes)"},
  };
  for (const DoorCase& c : refused) runDoorCase(c);

  // Only the first five fields are given. The finding is expected on standard output, the check's
  // report, so it is compared in the closing check and not as error text.
  DoorCase check{"league check names the damaged record", forgeRecord, {"league", "check"}, 1};
  check.check = [&](const DoorLeague&, const RunResult& r) {
    EXPECT_EQ(r.out.rfind(".league/commit: error: the record of an interrupted run is damaged (its checksum does not "
                          "match); every program refuses to start: " + hint, 0),
              0u)
        << r.out;
  };
  runDoorCase(check);

  // The one command: it deletes nothing, and afterwards every program runs again.
  const std::string aside = "league/league-interrupted-run-1";
  // The changes cover the whole move: the record leaves .league, the new directory and the copy in
  // it appear. teamscan.txt is there because the closing check runs the report.
  DoorCase recover{"league recover sets the record aside", forgeRecord, {"league", "recover"}, 0,
                   "league recover: .league/commit: the record of an interrupted run is damaged",
                   {"league/.league/commit", aside, aside + "/commit", "league/teamscan.txt"}};
  recover.check = [](const DoorLeague& l, const RunResult& r) {
    EXPECT_NE(r.out.find("moved, unchanged, to league-interrupted-run-1/"), std::string::npos) << r.out;
    // The content is compared as well, since the record must be kept as it was and not rewritten.
    EXPECT_EQ(readFile(l.file("league-interrupted-run-1/commit")), kForgedRecord);
    // With the record still in place the report would refuse to start, so its success shows that
    // the way is clear.
    leagueStillRuns(l, r);
  };
  runDoorCase(recover);
}

// Gives three of the league's files mode 0600 before a run. The backups are not touched here, so a
// private backup afterwards is the run's doing.
void makePrivate(DoorLeague& l) {
  for (const char* name : {"data.txt", "out.txt", "prospects.txt"}) {
    fs::permissions(l.file(name), fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST(FrontDoorOutput, ReplacedFilesAndBackupsKeepTheirModeAndReadOnlyFilesAreRefused) {
  // Builds a closing check for a list of files. The list is copied into the lambda, because the
  // parameter is gone by the time the check runs.
  auto stayPrivate = [](std::vector<const char*> names) {
    return [names](const DoorLeague& l, const RunResult&) {
      for (const char* name : names) EXPECT_EQ(modeOf(l.file(name)), 0600u) << name;
    };
  };
  DoorCase sign{"league sign", makePrivate, {}, 0, "", {"league/out.txt", "league/prospects.txt"}};
  // The command line is left empty in the row and made from the league itself, since the
  // prospect's name has to be read there first.
  sign.makeCommandLine = signNewestProspect;
  sign.check = stayPrivate({"data.txt", "out.txt", "prospects.txt"});
  DoorCase season{"agerun",
                  makePrivate,
                  {"agerun"},
                  0,
                  "",
                  {"league/out.txt", "league/data.txt", "league/data2.txt", "league/out2.txt", "league/data.bak",
                   "league/out.bak", "league/history.txt", "league/prospects.txt"}};
  // The backups hold what the private files held, so they must be 0600 too; otherwise a season
  // would open the old content to other users.
  season.check = stayPrivate({"data.txt", "out.txt", "prospects.txt", "data.bak", "out.bak"});
  runDoorCase(sign);
  runDoorCase(season);

  // Root passes access(); the missing write bits still refuse.
  const std::vector<DoorCase> readOnly = {
      {"read-only registry", [](DoorLeague& l) { fs::permissions(l.file("data.txt"), fs::perms::owner_read); },
       {"agerun"}, 1, "agerun: data.txt: cannot replace: the file is read-only"},
      {"read-only history", [](DoorLeague& l) { fs::permissions(l.file("history.txt"), fs::perms::owner_read); },
       {"agerun"}, 1, "agerun: history.txt: cannot append: the file is read-only"},
  };
  // A season replaces the registry but appends to the history, hence the two wordings. Neither row
  // lists a change, so the refusal has to come before any of the season's files is written.
  for (const DoorCase& c : readOnly) runDoorCase(c);
}

TEST(FrontDoorOutput, ALinkedLeagueFileIsRefusedByEveryRunThatChangesIt) {
  // One rule for every file: a run neither breaks a link nor writes through it.
  auto linkOut = [](const char* name) {
    return [name](DoorLeague& l) {
      // The file moves one level up and a link takes its place, so its content can still be read
      // under the old name. The refusal is then about the link and not about a missing file.
      fs::rename(l.file(name), l.top.path() + "/" + name);
      // The target is resolved from the directory that holds the link: ../out.txt seen from the
      // league directory is the file just moved.
      fs::create_symlink(std::string("../") + name, l.file(name));
    };
  };
  const std::vector<DoorCase> cases = {
      {"linked roster, replaced by a season", linkOut("out.txt"), {"agerun"}, 1,
       "agerun: out.txt: is a symbolic link; the league's files must be plain files"},
      {"linked history, appended by a season", linkOut("history.txt"), {"agerun"}, 1,
       "agerun: history.txt: is a symbolic link"},
      {"linked registry, rewritten by the report", linkOut("data.txt"), {"teamscan"}, 1,
       "teamscan: data.txt: is a symbolic link"},
  };
  // No row lists a change, so the link, the file behind it and the rest of the league must all
  // stay as prepared.
  for (const DoorCase& c : cases) runDoorCase(c);
}

}  // namespace
