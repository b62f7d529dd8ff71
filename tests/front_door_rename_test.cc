// Front-door cases: see front_door.h. `league rename`, and the name on the page.
#include <gtest/gtest.h>

#include "base/text.h"
#include "tests/front_door.h"

namespace {

const std::vector<std::string> kUtf8Locale = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};

// league.conf with its name line replaced: every other setting and comment must stay as it was.
std::string withName(const std::string& settings, const std::string& name) {
  // The leading newline ties the match to the start of a line, and the + 1 steps past it. The
  // settings must hold such a line below their first: with no match, npos + 1 wraps to 0 and the
  // first line would be replaced.
  const std::size_t at = settings.find("\nname = ") + 1;
  const std::size_t end = settings.find('\n', at);
  // The tail starts at the old line's own newline, so none is added: in "a\nname = x\nb", at is 2
  // and end is 10, and the tail is "\nb".
  return settings.substr(0, at) + "name = " + name + settings.substr(end);
}

TEST(FrontDoorRename, TheNameChangesAloneOrNothingChanges) {
  auto renamedTo = [](const std::string& name) {
    // Captured by value, since the check runs after renamedTo has returned.
    return [name](const DoorLeague& league, const RunResult&) {
      const DirSnapshot now = snapshotDir(league.path);
      // An untouched league supplies the settings as they stood before the rename.
      DoorLeague fresh;
      EXPECT_EQ(now.at("league.conf").bytes, withName(readFile(fresh.file("league.conf")), name));
    };
  };
  auto plantBadSettings = [](DoorLeague& l) { writeFile(l.file("league.conf"), "moves = sometimes\n"); };
  // The file is expected in CP932 under either locale. The literal "a\x01" "b" is split because \x
  // would take the b as another hex digit.
  const std::vector<DoorCase> cases = {
      {"a Japanese name", {}, {"league", "rename", "北斗 リーグ"}, 0, "", {"league/league.conf"}, kUtf8Locale,
       renamedTo(cp932("北斗 リーグ"))},
      {"a name in the console's CP932", {}, {"league", "rename", cp932("北斗")}, 0, "", {"league/league.conf"},
       {"LANG=C", "LC_ALL=C"}, renamedTo(cp932("北斗"))},
      {"a space the file would trim", {}, {"league", "rename", " 北斗"}, 2, "no space at either end", {}, kUtf8Locale},
      {"a control character", {}, {"league", "rename", "a\x01" "b"}, 2, "no control characters", {}, kUtf8Locale},
      {"an empty name", {}, {"league", "rename", ""}, 2, "no space at either end", {}, kUtf8Locale},
      {"no name", {}, {"league", "rename"}, 2, "league rename", {}, kUtf8Locale},
      {"two names", {}, {"league", "rename", "a", "b"}, 2, "league rename", {}, kUtf8Locale},
      {"a malformed league.conf", plantBadSettings, {"league", "rename", "north"}, 1, "league.conf:1: moves", {},
       kUtf8Locale},
  };
  for (const DoorCase& c : cases) runDoorCase(c);
}

TEST(FrontDoorRename, ThePageIsTitledWithTheNameAndPrintsItsPath) {
  DoorCase c;
  c.name = "view after rename";
  // Renaming while preparing keeps league.conf out of the changes expected of view itself.
  c.prepare = [](DoorLeague& l) { ASSERT_EQ(l.run({"league", "rename", "北斗"}, kUtf8Locale).status, 0); };
  c.commandLine = {"league", "view"};
  c.changes = {"league/league.html"};
  c.env = kUtf8Locale;
  c.check = [](const DoorLeague& l, const RunResult& r) {
    EXPECT_EQ(r.out, l.path + "/league.html\n");
    // The page is UTF-8, so the name is sought without cp932().
    EXPECT_NE(readFile(l.file("league.html")).find("<title>北斗</title>"), std::string::npos);
  };
  runDoorCase(c);
}

}  // namespace
