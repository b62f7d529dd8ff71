#include "league/season_summary.h"

#include "base/files.h"
#include "base/text.h"
#include "journal/appended_file.h"
#include "journal/fileio.h"

void keepSeasonSummary(std::string_view summary) { appendLines(kSeasonSummaries, summary); }

std::optional<std::string> keptSeasonSummary(int season) {
  const std::string head = formatText("season %d ", season);
  std::optional<std::string> found;
  bool inside = false;
  forEachLineOf(kSeasonSummaries, [&](std::string_view line) {
    // A season's lines are indented; the next unindented line starts another season.
    if (!line.empty() && line.front() != ' ') {
      inside = line.substr(0, head.size()) == head;
      // A season undone and played again is kept once, but the last word is the one that counts.
      if (inside) found = std::string();
    }
    if (inside) *found += std::string(line) + "\n";
  });
  return found;
}

std::string wrappedSummary(std::string_view summary, int width) {
  std::string out;
  while (!summary.empty()) {
    const std::size_t end = summary.find('\n');
    std::string_view line = summary.substr(0, end);
    summary.remove_prefix(end == std::string_view::npos ? summary.size() : end + 1);
    const std::size_t indent = line.find_first_not_of(' ') == std::string_view::npos ? 0 : line.find_first_not_of(' ');
    const std::string more(indent + 4, ' ');
    std::size_t lead = 0;  // the blanks the current output line starts with
    while (static_cast<int>(lead + line.size()) > width) {
      // The last blank that leaves the line within the width, past the indent; a blank is one
      // byte in CP932 and never the second byte of a character.
      const std::size_t room = static_cast<std::size_t>(width) > lead ? width - lead : 0;
      std::size_t cut = line.rfind(' ', room);
      if (cut == std::string_view::npos || cut <= (lead == 0 ? indent : 0)) {
        cut = line.find(' ', (lead == 0 ? indent : 0) + 1);
        if (cut == std::string_view::npos) break;
      }
      out += std::string(line.substr(0, cut)) + "\n" + more;
      line.remove_prefix(cut + 1);
      lead = more.size();
    }
    out += std::string(line) + "\n";
  }
  return out;
}

std::string seasonsPlayedText(const std::vector<int>& seasons) {
  if (seasons.empty()) return "no season";
  const int first = seasons.front(), last = seasons.back();
  const int count = static_cast<int>(seasons.size());
  if (count == 1) return formatText("season %d", first);
  bool consecutive = true, rising = true;
  for (int i = 1; i < count; ++i) {
    consecutive = consecutive && seasons[i] == seasons[i - 1] + 1;
    rising = rising && seasons[i] > seasons[i - 1];
  }
  if (consecutive) return formatText("seasons %d to %d", first, last);
  if (rising) return formatText("%d seasons (%d to %d, with another run's in between)", count, first, last);
  // Another run took seasons back between two of this run's: a range would not say what stands.
  return formatText("%d seasons (%d first, %d last, with another run's changes in between)", count, first, last);
}
