// The prospect list prospects.txt: players created or released who stand on no squad, each kept
// as the roster line that puts him on one.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playercore/records.h"

/// One prospect: a fielder's or a pitcher's roster line, mark and carried number unused.
struct Prospect {
  bool isPitcher = false;
  FielderLine fielder{};
  PitcherLine pitcher{};

  std::string_view name() const { return isPitcher ? textOf(pitcher.name) : textOf(fielder.name); }
};

/// A prospect's line in the list, line end included: the roster line's layout, with a blank
/// after a name too long for the roster so the line still reads back.
std::string prospectLine(const Prospect& prospect);

/// The prospect made from a new player's record, converted exactly as a roster line shows him.
Prospect fielderProspect(const FielderRecord& record);
Prospect pitcherProspect(const PitcherRecord& record);

/// Appends a new player to prospects.txt; the generators call it for every player they create.
void listFielderProspect(const FielderRecord& record);
void listPitcherProspect(const PitcherRecord& record);

/// The prospect of one line in the list's form, nothing for a blank line. A line that is not a
/// complete fielder or pitcher line with valid codes is a FatalError naming `file` and the line.
std::optional<Prospect> parseProspectLine(std::string_view line, const std::string& file, int lineNumber);

/// Every prospect of prospects.txt in list order, oldest first; a missing file is an empty list.
/// A line that is not a complete fielder or pitcher line with valid codes is a FatalError naming
/// the file and the line.
std::vector<Prospect> readProspects();

/// Replaces prospects.txt with `prospects`, in the given order.
void writeProspects(const std::vector<Prospect>& prospects);

/// The prospect that a line of the new player file newdata.txt shows (either generator's form),
/// his codes converted to the roster's; nothing for a line that is not a complete player line.
/// A name that importgen cut to 16 bytes stays cut.
std::optional<Prospect> prospectFromNewPlayerLine(std::string_view line);

/// The players of newdata.txt that `listed` does not name and that stand on no squad of out.txt,
/// in file order: players created before the generators kept the prospect list. The roster is
/// read only when such a player remains (a league without one has nobody on a squad; a malformed
/// one is a FatalError). A line that is no player line is skipped with a warning
/// "program: newdata.txt:N: warning: ..." on stderr.
std::vector<Prospect> unlistedNewPlayers(const std::vector<Prospect>& listed, const char* program);

/// Every prospect of the league: those of prospects.txt, oldest first, then the unlisted players
/// of newdata.txt, as keepUnlistedNewPlayers would append them. The commands that show or sign
/// prospects read them here, so a class made before the list was kept is among them.
std::vector<Prospect> readAllProspects(const char* program);

/// Appends the unlisted players of newdata.txt to prospects.txt; a generator calls it before it
/// rebuilds newdata.txt, so no earlier player's ratings are lost with the old file.
void keepUnlistedNewPlayers(const char* program);

/// The pool file prospects.since: for each prospect, the season he joined the pool. A prospect
/// the file does not name (a list from before it was kept, or one released by `league sign`)
/// joins at the next club moves. Missing: empty. A malformed line is a FatalError "file:line: ...".
std::map<std::string, int> readJoinedPool();

/// The text of prospects.since for `prospects`, in their order, each once: the season each
/// joined the pool as `joined` has it; a prospect it does not name is left out.
std::string joinedPoolText(const std::vector<Prospect>& prospects, const std::map<std::string, int>& joined);
