#include "archive.h"

#include "appended_file.h"
#include "files.h"
#include "roster.h"
#include "text.h"

namespace {

const char* whyWord(Departure why) { return why == Departure::Retired ? "retired" : "left"; }

// The ratings of his roster line: everything after the mark and the name columns.
std::string ratingsOf(const Prospect& p) {
  std::string text = p.isPitcher ? pitcherLineText(p.pitcher) : fielderLineText(p.fielder);
  text.erase(0, kRosterRatingsStart);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

std::string archiveLine(const ArchiveRecord& r) {
  std::string line = formatText("%d %s %c ", r.season, whyWord(r.why), r.line.isPitcher ? 'P' : 'F');
  line += std::string(r.line.name());
  if (r.entry) {
    // The registry line's own form, so the values read back exactly as they were registered.
    std::string registry = registryLine("", r.entry->growthYears, r.entry->age, r.entry->potential);
    registry.pop_back();
    line += registry;
  } else {
    line += " - - -";
  }
  return line + " | " + ratingsOf(r.line) + "\n";
}

void appendToArchive(const std::vector<ArchiveRecord>& records) {
  std::string text;
  for (const ArchiveRecord& r : records) text += archiveLine(r);
  // One append per run, so a reader never meets half of a season's departures.
  if (!text.empty()) appendLines(kArchiveFile, text);
}
