/*
 * Exercises the two steps that put a program's output into a file: checkOutputFile judges the name
 * given, and its result is handed to writeOutputFile with the content. One test feeds in refused
 * names and checks that neither the directory listing nor a protected file changed. The other
 * writes the same page twice, first as a new file and then over the old one, and compares
 * contents, names and permission bits. Paths are relative to the scratch directory.
 */
#include "journal/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "test_util/scratch_dir_fixture.h"

namespace {

namespace fs = std::filesystem;
using OutputFileTest = ScratchDir;

// Uses lstat, so a link would report its own mode and not its target's.
unsigned modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  // Drops the file type bits and keeps the permission, setuid, setgid and sticky bits.
  return st.st_mode & 07777;
}

// Everything in the directory: a temporary file left behind would show here.
std::vector<std::string> namesHere(const std::string& dir = ".") {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // directory_iterator promises no order, so the names are sorted to make two listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(OutputFileTest, NamesThatAreNoFileOfTheUsersAreRefusedBeforeAnythingIsWritten) {
  put("out.txt", "roster\n");
  put("data.bak", "backup\n");
  fs::create_directories("pages/sub");
  fs::create_symlink("out.txt", "roster-link.html");
  fs::create_hard_link("out.txt", "pages/roster.html");
  // Resolved from pages, so pages/up is the scratch directory again and pages/up/out.bak means
  // out.bak there.
  fs::create_directory_symlink("..", "pages/up");
  const std::string here = fs::current_path().filename().string();
  struct Case {
    std::string given;
    std::string message;
  };
  // Each message is only the expected beginning. Neither history.txt nor .league is created above,
  // so those refusals must come without the file existing.
  const std::vector<Case> cases = {
      {"", "'': the output file name is empty"},
      {" \t", "' \\x09': the output file name is empty"},
      {"page\r.html", "'page\\x0d.html': a file name with a control character is refused"},
      {"pages", "'pages': is a directory; name a file in it"},
      {"pages/", "'pages/': is a directory; name a file in it"},
      {"pages/..", "'pages/..': is a directory; name a file in it"},
      {"out.txt", "'out.txt': is a file the league keeps; the output would replace it: name another file"},
      {"./data.bak", "'./data.bak': is a file the league keeps"},
      {"pages/up/out.bak", "'pages/up/out.bak': is a file the league keeps"},
      {"../" + here + "/history.txt", "'../" + here + "/history.txt': is a file the league keeps"},
      {".league-commit.tmp", "'.league-commit.tmp': is a file the league keeps"},
      {".league/commit.tmp", "'.league/commit.tmp': is in .league, where the league keeps its own files"},
      {".league/notes.txt", "'.league/notes.txt': is in .league, where the league keeps its own files"},
      {"pages/roster.html", "'pages/roster.html': is a file the league keeps (under another name)"},
      {"roster-link.html", "'roster-link.html': is a symbolic link; name the file itself"},
      {"none/page.html", "'none/page.html': cannot use its directory none: No such file or directory (no file was written)"},
  };
  const std::vector<std::string> before = namesHere();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const std::string message = fatalMessage([&] { checkOutputFile(c.given); });
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
  }
  EXPECT_EQ(namesHere(), before);
  // The listing compares names only; this shows that the content survived too.
  EXPECT_EQ(contentOf("out.txt"), "roster\n");
}

TEST_F(OutputFileTest, WrittenWholeThroughAUniqueNameKeepingTheModeOfTheFileItReplaces) {
  fs::create_directory("pages");
  // Files at names a fixed temporary name would take, one a link to a file of someone else's.
  put("victim.txt", "victim\n");
  // A link's target is resolved from the link's own directory, hence the "../" to reach
  // victim.txt.
  fs::create_symlink("../victim.txt", "pages/.page.html.tmp");
  put("pages/page.html.tmp", "someone's\n");
  writeOutputFile(checkOutputFile("pages/page.html"), "<html>1</html>\n");
  EXPECT_EQ(contentOf("pages/page.html"), "<html>1</html>\n");
  EXPECT_EQ(contentOf("victim.txt"), "victim\n");
  EXPECT_EQ(contentOf("pages/page.html.tmp"), "someone's\n");
  // An exact list, so a leftover temporary file would show as a fourth name.
  EXPECT_EQ(namesHere("pages"), (std::vector<std::string>{".page.html.tmp", "page.html", "page.html.tmp"}));

  fs::permissions("pages/page.html", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  writeOutputFile(checkOutputFile("pages/page.html"), "<html>2</html>\n");
  EXPECT_EQ(contentOf("pages/page.html"), "<html>2</html>\n");
  // Owner read 0400, owner write 0200 and group read 0040 add up to 0640.
  EXPECT_EQ(modeOf("pages/page.html"), 0640u);

  // Every write bit taken away: kept, even for root.
  fs::permissions("pages/page.html", fs::perms::owner_read);
  // The refusal comes from the check itself, before any call to writeOutputFile.
  EXPECT_EQ(fatalMessage([] { checkOutputFile("pages/page.html"); }),
            "'pages/page.html': is read-only; it was not replaced");
}

}  // namespace
