// The league's history: every player's numbers after each season and at his creation.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "playercore/records.h"

/// What a history line records: a player as he was created, or as a season left him.
enum class HistoryEvent { Created, Season };

/// One player at one point of his career. Exactly one of `fielder` and `pitcher` is used; it
/// holds his ratings in the growth scale and his age, potential, growth years and points.
struct HistoryRecord {
  int season = 0;        // seasons completed when the line was written
  std::string date;      // the day of the run, YYYY-MM-DD
  HistoryEvent event = HistoryEvent::Season;
  int block = -1;        // his roster block and slot, -1 when he is on no roster
  int slot = -1;
  bool isPitcher = false;
  FielderRecord fielder{};
  PitcherRecord pitcher{};

  std::string_view name() const { return isPitcher ? textOf(pitcher.name) : textOf(fielder.name); }
  int age() const { return isPitcher ? pitcher.age : fielder.age; }
  int abilityPoints() const { return isPitcher ? pitcher.abilityPoints : fielder.abilityPoints; }
};

/// The history line of a record, line end included (ASCII but for the CP932 name).
std::string historyLine(const HistoryRecord& record);

/// Every record of a history file in file order; a missing file is empty. A malformed line is a
/// FatalError naming the file and the line.
std::vector<HistoryRecord> readHistory(const std::string& file = kHistoryFile);

/// Hands every record of a history file to `visit` in file order, one record at a time, for a
/// reader that must not hold the whole league's past as records at once. A malformed line is a
/// FatalError naming the file and the line, raised when the reader reaches it.
void forEachHistoryRecord(const std::function<void(const HistoryRecord&)>& visit,
                          const std::string& file = kHistoryFile);

/// The careers of the history: a name drawn again after its holder left begins a new career, so
/// the records of two players of one name stay apart. It is fed the records in file order and
/// keeps one entry per career, never the records, so a streaming reader can use it. Careers are
/// numbered 1, 2, ... in the order they begin, so a longer history never renumbers an earlier one.
class HistoryCareers {
 public:
  /// Where a career began: its number and the season of its first record.
  struct Start {
    int career = 0;
    int season = 0;
  };

  /// The career of the next record of the file: a creation begins a new career for its name; any
  /// other record belongs to the career its name holds, or begins one for a player older than
  /// the history.
  int careerOf(const HistoryRecord& record);

  /// The career the name holds after the records seen so far, 0 when it holds none.
  int heldBy(std::string_view name) const;

  /// The careers of a name in the order they began; empty when it has none.
  const std::vector<Start>& careersOf(std::string_view name) const;

 private:
  int begin(std::string_view name, int season);

  std::map<std::string, std::vector<Start>, std::less<>> byName_;
  int begun_ = 0;
};

/// The number of seasons recorded in history.txt so far: the season of its last line, 0 when
/// there is none. Reads only the file's end, as the run sees it.
int recordedSeasons();

/// The records of history.txt from season `fromSeason` on, in file order, read from the file's
/// end so that the cost does not grow with the league's age.
std::vector<HistoryRecord> recentHistory(int fromSeason);

/// Today's date as the history writes it.
std::string historyDate();

/// Appends the season just played to history.txt in one piece: every registered player of the
/// league (fielder f of the roster is fielders[f], pitcher p is pitchers[p]) after his growth,
/// under the next season number. Unregistered players (age 0) have no history.
void appendSeasonHistory(const std::array<FielderRecord, kLeagueFielders>& fielders,
                         const std::array<PitcherRecord, kLeaguePitchers>& pitchers);

/// Appends records in one piece, in the given order: the season of players who stand on no
/// roster, written after the roster's.
void appendHistoryRecords(const std::vector<HistoryRecord>& records);

/// Appends a new player's creation to history.txt under the current season; his record holds
/// his potential, age, growth years and points. block and slot are -1 for a player not put on
/// the roster.
void appendCreatedFielder(const FielderRecord& record, int block = -1, int slot = -1);
void appendCreatedPitcher(const PitcherRecord& record, int block = -1, int slot = -1);
