// The league's archive archive.txt: every player who left the living league, one line each,
// appended in the order they left. The history keeps their careers; the archive says why and
// when they went and what they were at the end.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files.h"
#include "leaguerecords/history.h"
#include "leaguerecords/prospects.h"
#include "playercore/registry.h"

/// Why a player left the league.
enum class Departure { Retired, LeftUnsigned };

/// The word an archive line, and the export after it, gives for why he left.
const char* departureWord(Departure why);

/// One departure: the season it closed, why, his registry entry (none when he had none) and his
/// last roster line (a fielder's or a pitcher's, as in the prospect list).
struct ArchiveRecord {
  int season = 0;
  Departure why = Departure::Retired;
  std::optional<RegistryEntry> entry;
  Prospect line;  // his roster line; the mark is the list's "-"
};

/// The archive line of a record, line end included: "season why kind name growth-years age
/// potential | ratings", the registry values as "-" when he had no entry, the ratings as his
/// roster line shows them after the name.
std::string archiveLine(const ArchiveRecord& record);

/// Appends the records to archive.txt in one piece.
void appendToArchive(const std::vector<ArchiveRecord>& records);

/// Hands every record of an archive file to `visit` in file order, one at a time; a missing file
/// is empty. A malformed line is a FatalError naming the file and the line, raised when the
/// reader reaches it.
void forEachArchiveRecord(const std::function<void(const ArchiveRecord&)>& visit,
                          const std::string& file = kArchiveFile);

/// Every record of an archive file in file order, as forEachArchiveRecord reads them.
std::vector<ArchiveRecord> readArchive(const std::string& file = kArchiveFile);

/// Tells which career of the history each departure closed. It is fed the archive's records in
/// file order (the order they left), after the whole history went through `careers`.
class DepartedCareers {
 public:
  explicit DepartedCareers(const HistoryCareers& careers) : careers_(careers) {}

  /// The career the departed player held, 0 when the history has none of his. A name holds its
  /// careers one after another, each begun after the one before it closed, so his is the latest
  /// career of his name begun before the season he left that no earlier departure closed; failing
  /// that, one begun in that season (a player created and gone within one season). A career begun
  /// in his season after he left (the name drawn again at once) is not his.
  int careerOf(const ArchiveRecord& record);

 private:
  const HistoryCareers& careers_;
  std::set<int> closed_;
};
