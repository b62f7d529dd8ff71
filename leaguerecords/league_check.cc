/*
 * Checks a league's files and turns what it finds into a list of findings, each with a file, a
 * line, a message and a flag that is true for an error and false for a warning. The finding
 * functions only compare data already loaded and share one list of roster slots.
 * checkRosterAndRegistry loads roster and registry for a program about to work on them and reports
 * at once through failAt and warnAt. checkLeagueDirectory instead gathers findings over the whole
 * directory, going on after a reader fails, so one broken file does not hide the next.
 */
#include "leaguerecords/league_check.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"
#include "journal/journal.h"
#include "leaguerecords/archive.h"
#include "leaguerecords/history.h"
#include "leaguerecords/league_settings.h"
#include "leaguerecords/prospects.h"
#include "leaguerecords/season_seeds.h"
#include "playercore/line_format.h"
#include "playercore/name_pool.h"

namespace {

// Leaves room for at least a new league's players and a few classes before the reader's
// limit stops every program.
constexpr int kRegistryRoomWarning = 1000;

// importgen's group needs a name the registry lacks for each player. Warned while a few groups
// can still be made, so the pool can be extended before importgen refuses.
constexpr int kForeignGroupsWarning = 10;


/// A roster slot as the messages name it.
struct Slot {
  // Block and slot count from 0 here; slotText adds 1 to both for the reader.
  int block;
  // Printed in messages, and its first letter also decides in normalisedCodes whether the slot is
  // looked up among fielders or pitchers, so the two words must keep different initials.
  const char* kind;
  int slot;
  int line;
  // A view into the League the slot was made from: the league must outlive the slots, and its
  // names must not change meanwhile.
  std::string_view name;
};

// Lists the fielders of all blocks before the first pitcher, so findings made in this order do not
// run by line number. That is why the callers that report by line sort afterwards.
std::vector<Slot> slotsOf(const League& league, const RosterLineNumbers& lines) {
  std::vector<Slot> slots;
  for (int b = 0; b < kBlocks; ++b) {
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      slots.push_back({b, "fielder", s, lines.fielders[b][s], textOf(league.blocks[b].fielders[s].name)});
    }
  }
  for (int b = 0; b < kBlocks; ++b) {
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      slots.push_back({b, "pitcher", s, lines.pitchers[b][s], textOf(league.blocks[b].pitchers[s].name)});
    }
  }
  return slots;
}

std::string slotText(const Slot& s) { return formatText("block %d, %s %d", s.block + 1, s.kind, s.slot + 1); }

template <std::size_t K>
bool inTable(std::string_view code, const char* const (&table)[K]) {
  // The search value is a string_view, so the table's char pointers are compared by their text and
  // not by address. Case counts: "e" does not match "E".
  return std::find(std::begin(table), std::end(table), code) != std::end(table);
}

// The code a mistyped one was probably meant as: the same letters in another case.
template <std::size_t K>
std::string meant(std::string_view code, const char* const (&table)[K]) {
  // tolower is defined only for unsigned char values and EOF, hence the cast: a CP932 byte above
  // 127 could be negative as a plain char.
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  // The first match in table order is offered, and a code that matches in no case yields an empty
  // string, so the caller can append the result unconditionally.
  for (const char* candidate : table) {
    if (lower(candidate) == lower(code)) return formatText("; codes are case-sensitive (\"%s\" meant?)", candidate);
  }
  return {};
}

/// Adds a warning when `code` is not one of `table`, read as `readAs`.
template <std::size_t K>
void noteCode(std::vector<Finding>& out, const std::string& file, const Slot& slot, const char* field,
              std::string_view code, const char* const (&table)[K], const char* readAs) {
  if (inTable(code, table)) return;
  // Names and codes are views without a terminating NUL, so each is printed with its length
  // through %.*s.
  out.push_back({file, slot.line,
                 formatText("%s (%.*s): %s \"%.*s\" is read as \"%s\"", slotText(slot).c_str(), int(slot.name.size()),
                            slot.name.data(), field, int(code.size()), code.data(), readAs) +
                     meant(code, table),
                 false});
}

// The registry's entries of the rostered names, in file order: the checks ask only after those,
// and a registry of thousands of entries need not be indexed whole to answer 336 questions.
std::unordered_map<std::string_view, std::vector<int>> entriesByName(const std::vector<RegistryEntry>& registry,
                                                                      const std::vector<Slot>& slots) {
  // The keys are views into the league behind `slots`, and the values are indexes into `registry`;
  // the map is good only while both stay as they are.
  std::unordered_map<std::string_view, std::vector<int>> byName;
  byName.reserve(slots.size());
  // Each rostered name gets an empty list first, and the pass over the registry fills only those.
  // A name on two slots shares one list.
  for (const Slot& slot : slots) byName.try_emplace(slot.name);
  for (std::size_t i = 0; i < registry.size(); ++i) {
    const auto it = byName.find(textOf(registry[i].name));
    // Indexes are added in rising order, so back() is a name's last entry in the file, the one
    // repeatedRegistryNames reports as counting.
    if (it != byName.end()) it->second.push_back(static_cast<int>(i));
  }
  // Drops names without an entry, so that a name's mere presence in the map means it is
  // registered; unregisteredPlayers tests nothing more.
  std::erase_if(byName, [](const auto& entry) { return entry.second.empty(); });
  return byName;
}

void addAll(std::vector<Finding>& to, const std::vector<Finding>& from) { to.insert(to.end(), from.begin(), from.end()); }

// Runs one reader; its failure becomes a finding instead of ending the check.
template <typename Read>
bool attempt(std::vector<Finding>& out, Read&& read) {
  try {
    read();
    return true;
  } catch (const LocatedError& e) {
    out.push_back(e.finding());
  } catch (const FatalError& e) {
    out.push_back({"", 0, e.what(), true});
  }
  return false;
}

// Warns while the foreign-name pool still holds names for only a few of importgen's groups.
std::vector<Finding> foreignNamesLeft(const std::vector<RegistryEntry>& registry) {
  const int free = countFreePoolNames(kForeignNamePool, kForeignPoolNames, registry);
  // The limit is ten groups' worth of names: exactly that many is still silent, one name fewer
  // warns.
  if (free >= kForeignGroup * kForeignGroupsWarning) return {};
  // Rounds down, since a group that cannot be filled cannot be made: one name short of ten groups
  // gives 9, and less than one group gives 0, which has its own wording below.
  const int groups = free / kForeignGroup;
  return {{kForeignNamePool, 0,
           formatText("only %d of its first %d names are not in %s: ", free, kForeignPoolNames, kRegistryFile) +
               (groups == 0 ? formatText("too few for a foreign group of %d, so importgen refuses to run", kForeignGroup)
                            : formatText("enough for %d more foreign group%s of %d", groups, groups == 1 ? "" : "s",
                                         kForeignGroup)) +
               formatText("; importgen draws from the pool's first %d names, so put new ones in place of "
                          "registered ones", kForeignPoolNames),
           false}};
}

}  // namespace

std::vector<Finding> normalisedCodes(const League& league, const RosterLineNumbers& lines, const std::string& file) {
  // The loops below index these labels by column, so each list needs at least as many labels as
  // kAptitudes, kAbilities and kRatings count; a larger constant needs a new label here.
  static const char* const kAptitudeNames[] = {"aptitude 1", "aptitude 2", "aptitude 3",
                                               "aptitude 4", "aptitude 5", "aptitude 6"};
  static const char* const kAbilityNames[] = {"ability 1", "ability 2", "ability 3", "ability 4",
                                              "ability 5", "ability 6", "ability 7"};
  static const char* const kRatingNames[] = {"rating 1", "rating 2", "rating 3", "rating 4", "rating 5", "rating 6"};
  std::vector<Finding> out;
  for (const Slot& slot : slotsOf(league, lines)) {
    const TeamBlock& block = league.blocks[slot.block];
    // What an unknown code turns into: the conversions keep the record's previous value, which
    // is 0 in every program that reads the roster, and 0 is written back as the lowest code.
    if (slot.kind[0] == 'f') {
      // The last argument of each noteCode call is what the message says the code is read as. It
      // has to agree with the lowest code that 0 is written back as, or the warning would mislead.
      const FielderLine& f = block.fielders[slot.slot];
      noteCode(out, file, slot, "bats code", textOf(f.bats), kBatsCodes, "B");
      noteCode(out, file, slot, "hitter type code", textOf(f.hitterType), kHitterTypeCodes, "S");
      for (int a = 0; a < kAptitudes; ++a) {
        noteCode(out, file, slot, kAptitudeNames[a], textOf(f.aptitudes[a]), kAptitudeCodes, "-");
      }
      for (int a = 0; a < kAbilities; ++a) noteCode(out, file, slot, kAbilityNames[a], textOf(f.abilities[a]), kRatingCodes, "E");
    } else {
      const PitcherLine& p = block.pitchers[slot.slot];
      noteCode(out, file, slot, "delivery code", textOf(p.delivery), kDeliveryCodes, "R");
      noteCode(out, file, slot, "grade code", textOf(p.grade), kGradeCodes, "A");
      for (int r = 0; r < kRatings; ++r) noteCode(out, file, slot, kRatingNames[r], textOf(p.ratings[r]), kRatingCodes, "E");
    }
  }
  return out;
}

std::vector<Finding> repeatedRosterNames(const League& league, const RosterLineNumbers& lines,
                                         const std::string& file, const std::string& consequence) {
  std::vector<Finding> out;
  // Holds the first slot of each name in the order of slotsOf, so a fielder slot counts as earlier
  // than any pitcher slot. A name on three slots gives two findings, both pointing to the first.
  std::unordered_map<std::string_view, Slot> first;
  for (const Slot& slot : slotsOf(league, lines)) {
    auto [at, inserted] = first.emplace(slot.name, slot);
    if (inserted) continue;
    const Slot& earlier = at->second;
    out.push_back({file, slot.line,
                   formatText("%s: %.*s also stands in %s (line %d); a player holds one slot", slotText(slot).c_str(),
                              int(slot.name.size()), slot.name.data(), slotText(earlier).c_str(), earlier.line) +
                       consequence,
                   true});
  }
  // Puts the findings in file order; being stable, the sort keeps findings of one line in the
  // order they were made.
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return out;
}

std::vector<Finding> repeatedRegistryNames(const League& league, const std::vector<RegistryEntry>& registry,
                                           const std::string& registryFile) {
  std::vector<Finding> out;
  // The findings point into the registry, so the roster's line numbers are not needed and an
  // unfilled set will do.
  RosterLineNumbers none;
  const std::vector<Slot> slots = slotsOf(league, none);
  const auto byName = entriesByName(registry, slots);
  std::unordered_map<std::string_view, bool> seen;
  for (const Slot& slot : slots) {
    auto it = byName.find(slot.name);
    // Passes over names with no entry or just one. `seen` comes last in the test, so only names
    // with several entries are noted, and one standing on two slots is reported once.
    if (it == byName.end() || it->second.size() < 2 || !seen.emplace(slot.name, true).second) continue;
    std::string lineList;
    for (std::size_t k = 0; k + 1 < it->second.size(); ++k) {
      lineList += (k ? ", " : "") + std::to_string(it->second[k] + 1);
    }
    out.push_back({registryFile, it->second.back() + 1,
                   formatText("%.*s has %zu entries; this last one counts, and the one%s on line%s %s %s ignored",
                              int(slot.name.size()), slot.name.data(), it->second.size(),
                              it->second.size() > 2 ? "s" : "", it->second.size() > 2 ? "s" : "", lineList.c_str(),
                              it->second.size() > 2 ? "are" : "is"),
                   false});
  }
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return out;
}

std::vector<Finding> unregisteredPlayers(const League& league, const RosterLineNumbers& lines,
                                         const std::vector<RegistryEntry>& registry, const std::string& rosterFile,
                                         const std::string& registryFile) {
  std::vector<Finding> out;
  const std::vector<Slot> slots = slotsOf(league, lines);
  const auto byName = entriesByName(registry, slots);
  // Works by slot, not by name: an unregistered name on two slots gives two findings, which fits
  // the count of slots in warnUnregistered.
  for (const Slot& slot : slots) {
    if (byName.count(slot.name)) continue;
    out.push_back({rosterFile, slot.line,
                   formatText("%s: %.*s is not in %s; a season does not grow him and the report counts him as zero",
                              slotText(slot).c_str(), int(slot.name.size()), slot.name.data(), registryFile.c_str()),
                   false});
  }
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return out;
}

std::vector<Finding> registryPresence(bool exists, const std::vector<RegistryEntry>& registry,
                                      const std::string& registryFile) {
  // An empty list alone does not tell a missing file from one without entries, so the caller
  // passes `exists` for the right message. The result holds one finding at most.
  if (exists && !registry.empty()) return {};
  // Without a single entry every rostered player would go ungrown and the run would still look
  // like a success; a lost registry is far likelier than a league of unregistered players.
  return {{registryFile, 0,
           std::string(exists ? "the player registry holds no entry" : "the player registry is missing") +
               ", so no rostered player would be found; to start a new league run leaguegen, to restore a lost "
               "registry copy " + kRegistryBackup + " to " + registryFile,
           true}};
}

// Belongs before a program's first write, as its refusals say that nothing has changed. The league
// is filled for the caller to go on with. Unregistered players are only counted, so that the
// caller can state the consequence for its own work in a single warning.
int checkRosterAndRegistry(League& league, RepeatedSlots policy) {
  RosterLineNumbers lines;
  readRoster(league, &lines);
  // Asked separately from readRegistry, because registryPresence words a missing registry
  // differently from an empty one.
  const bool exists = readFileIfExists(kRegistryFile).has_value();
  const std::vector<RegistryEntry> registry = readRegistry(kRegistryFile);
  for (const Finding& f : registryPresence(exists, registry, kRegistryFile)) failAt(f.file, f.line, f.message + "; nothing changed");
  // The same repeated slot is an error for a program that would age the player once per slot, and
  // a warning for one that only counts him.
  if (policy == RepeatedSlots::Refuse) {
    for (const Finding& f : repeatedRosterNames(league, lines, kRosterFile, ", or a season would age him twice")) {
      failAt(f.file, f.line, f.message + "; nothing changed");
    }
  } else {
    for (const Finding& f : repeatedRosterNames(league, lines, kRosterFile, ", and the report counts him in each")) {
      warnAt(f.file, f.line, f.message);
    }
  }
  for (const Finding& f : normalisedCodes(league, lines, kRosterFile)) warnAt(f.file, f.line, f.message);
  for (const Finding& f : repeatedRegistryNames(league, registry, kRegistryFile)) warnAt(f.file, f.line, f.message);
  return static_cast<int>(unregisteredPlayers(league, lines, registry, kRosterFile, kRegistryFile).size());
}

void warnUnregistered(int count, const std::string& consequence) {
  // No unregistered player, no message. Otherwise `consequence` completes the sentence after "and
  // therefore", so it must read on from there for one player as well as for several.
  if (count == 0) return;
  warnAt(kRegistryFile, 0,
         formatText("%d of the %d rostered players %s not in the registry and therefore %s", count,
                    kLeagueFielders + kLeaguePitchers, count == 1 ? "is" : "are", consequence.c_str()));
}

std::vector<Finding> checkLeagueDirectory() {
  std::vector<Finding> out;
  // Created ahead of the first reader and asked for its findings at the very end, so it spans all
  // the checks between.
  WarningCollector collected;
  League league;
  RosterLineNumbers lines;
  const bool rosterExists = readFileIfExists(kRosterFile).has_value();
  bool rosterRead = false;
  if (rosterExists) {
    rosterRead = attempt(out, [&] { readRoster(league, &lines); });
  } else {
    out.push_back({kRosterFile, 0, "the roster is missing; run leaguegen to create a league", true});
  }
  if (rosterRead) {
    addAll(out, repeatedRosterNames(league, lines, kRosterFile, ", or a season would age him twice (agerun refuses)"));
    addAll(out, normalisedCodes(league, lines, kRosterFile));
    // Sorted now, while the list holds only roster findings; later ones carry line numbers of
    // other files and must not be mixed in. On the same line a repeated name stays ahead of a code
    // warning.
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  }

  std::vector<RegistryEntry> registry;
  const bool registryExists = readFileIfExists(kRegistryFile).has_value();
  const bool registryRead = attempt(out, [&] { registry = readRegistry(kRegistryFile); });
  if (registryRead) {
    // These checks compare names on the roster with the registry, so they need both files read.
    // Without a readable roster a missing registry gets no finding of its own.
    if (rosterRead) {
      addAll(out, registryPresence(registryExists, registry, kRegistryFile));
      // With an empty registry each slot would be listed as unregistered, burying the one finding
      // that matters.
      if (!registry.empty()) {
        std::vector<Finding> registryFindings = repeatedRegistryNames(league, registry, kRegistryFile);
        addAll(out, unregisteredPlayers(league, lines, registry, kRosterFile, kRegistryFile));
        addAll(out, registryFindings);
      }
    }
    // The size is cast to int first: subtracting in an unsigned type could wrap to a huge number
    // instead of going below zero. A room of 1000 is still silent, 999 warns.
    const int room = kRegistryCapacity - static_cast<int>(registry.size());
    if (room < kRegistryRoomWarning) {
      out.push_back({kRegistryFile, 0,
                     formatText("the registry holds %zu of at most %d entries: room for %d more players (a new "
                                "league takes %d, a rookie class %d, a foreign group %d)",
                                registry.size(), kRegistryCapacity, room, kLeaguePlayers, kRookieClass, kForeignGroup),
                     false});
    }
  }

  if (registryRead) {
    if (readFileIfExists(kForeignNamePool)) {
      // A pool that cannot be read is reported with the pools below.
      try {
        // The count covers the pool's first kForeignPoolNames names, so it is made only when
        // checkPool finds at least that many.
        if (checkPool(kForeignNamePool) >= kForeignPoolNames) addAll(out, foreignNamesLeft(registry));
      } catch (const FatalError&) {
      }
    }
  }

  // Every other file a program relies on, with the reader that program uses: a line it would
  // refuse is listed here rather than met in the middle of someone's next run. The history and
  // the archive grow with every season, so they are read as streams.
  const struct {
    const char* file;
    void (*read)();
  } kReadWhole[] = {
      {kProspectFile, [] { readProspects(); }},
      {kProspectSinceFile, [] { readJoinedPool(); }},
      {kHistoryFile, [] { forEachHistoryRecord([](const HistoryRecord&) {}); }},
      {kArchiveFile, [] { forEachArchiveRecord([](const ArchiveRecord&) {}); }},
      {kSeasonSeedFile, [] { recordedSeasonSeed(1); }},
      {kLeagueLog, [] { readLeagueLog(); }},
  };
  for (const auto& r : kReadWhole) {
    // A file that does not exist is passed over without a finding, so a league that has not yet
    // made one of these files is not faulted for it. Each reader gets its own attempt, and a
    // failure in one leaves the rest to run.
    if (std::filesystem::exists(r.file)) attempt(out, r.read);
  }
  if (const std::optional<std::string> settings = readFileIfExists(kSettingsFile))
    addAll(out, settingsProblems(*settings, kSettingsFile));

  if (std::filesystem::exists(kTemplateFile)) addAll(out, templateFindings(kTemplateFile));
  for (const char* pool : {kSurnamePool, kGivenNamePool, kForeignNamePool}) {
    // Each pool is tried by itself, so two bad pools give two findings. This is also where a
    // foreign pool that failed in the count above gets reported.
    if (readFileIfExists(pool)) attempt(out, [&] { checkPool(pool); });
  }
  addAll(out, undoLevelProblems());
  addAll(out, collected.findings());
  return out;
}

std::vector<Finding> templateFindings(const std::string& file) {
  std::vector<Finding> out;
  // Kept on the heap, as checkLeagueDirectory already has a League of its own on the stack when it
  // calls this.
  auto league = std::make_unique<League>();
  RosterLineNumbers lines;
  // A template that cannot be read gives just that one finding; there is no complete league to
  // check codes in or to write out again.
  if (!attempt(out, [&] { readRosterFile(file, *league, &lines); })) return out;
  addAll(out, normalisedCodes(*league, lines, file));
  // The new roster is written with the roster's formats: a template in another layout reads,
  // but the league it makes does not look like the file its keeper edited.
  const std::string text = readFileIfExists(file).value_or("");
  const std::string written = rosterText(*league);
  if (written != text) {
    const auto differ = std::mismatch(text.begin(), text.end(), written.begin(), written.end()).first;
    const int line = 1 + static_cast<int>(std::count(text.begin(), differ, '\n'));
    // Only a warning, because the template was read in full and a league can still be made from
    // it.
    out.push_back({file, line, "from this line on the file differs from what the roster's formats write", false});
  }
  return out;
}
