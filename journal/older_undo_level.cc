#include "journal/older_undo_level.h"

#include <string_view>
#include <vector>

#include "base/content_hash.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/transaction.h"

// The older forms:
//   league undo level 2 CHECK       (CHECK: checksum of every byte after this line)
//   prev CHECK                      the CHECK of the level before it, or "none"
//   when DATE / command LINE / what TEXT
//   file NAME BEFORE AFTER MODE     one per file the run changed
//   data                            then the copies, in the order of their "copy" lines
// and level 1, the same without the prev line and the MODE.

namespace {

constexpr std::string_view kSecondFormHead = "league undo level 2 ";
constexpr std::string_view kFirstFormHead = "league undo level 1 ";

[[noreturn]] void damaged(const std::string& why) { throw RecordDamage{why}; }

}  // namespace

bool isOlderLevel(const std::string& text) {
  return text.compare(0, kSecondFormHead.size(), kSecondFormHead) == 0 ||
         text.compare(0, kFirstFormHead.size(), kFirstFormHead) == 0;
}

std::string olderLevelCheck(const std::string& text) {
  const std::size_t nl = text.find('\n');
  if (nl == std::string::npos || !isOlderLevel(text)) return {};
  return text.substr(kSecondFormHead.size(), nl - kSecondFormHead.size());
}

UndoPart parseOlderLevel(const std::string& file, const std::string& text) {
  const std::size_t nl = text.find('\n');
  const bool firstForm = text.compare(0, kFirstFormHead.size(), kFirstFormHead) == 0;
  if (nl == std::string::npos || !isOlderLevel(text)) damaged("no level head");
  const std::string body = text.substr(nl + 1);
  if (olderLevelCheck(text) != hashText(contentHash(body))) damaged("its check does not match");
  UndoPart level;
  level.keepAs = file;
  bool chained = false;  // the first form names no level before it, and is never checked so
  std::size_t from = 0;
  std::vector<long long> copySizes;
  for (;;) {
    const std::size_t end = body.find('\n', from);
    if (end == std::string::npos) damaged("no data line");
    const std::string line = body.substr(from, end - from);
    from = end + 1;
    if (line == "data") break;
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "prev" && !firstForm) {
      level.prev = rest;
      chained = true;
    }
    else if (key == "when") level.when = rest;
    else if (key == "command") level.command = rest;
    else if (key == "what") level.what = rest;
    else if (key == "file") {
      const std::vector<std::string> w = splitAt(rest, ' ');
      if (w.size() != (firstForm ? 3u : 4u) || !isLeagueFileName(w[0]) || isJournalFileName(placeNow(w[0])) ||
          isRunFileName(w[0])) {
        damaged("a file line names no league file");
      }
      // A level kept before the hidden folder names the older places of the files now in it.
      UndoStep step{std::string(placeNow(w[0])), w[1], w[2], std::nullopt};
      if (!firstForm && w[3] != "-" && !(step.mode = recordMode(w[3]))) damaged("a file line has no mode");
      if (w[1].rfind("append:", 0) == 0 && !recordSize(w[1].substr(7))) damaged("an append has no size");
      if (w[1].rfind("copy:", 0) == 0) {
        const auto size = recordSize(w[1].substr(5));
        if (!size) damaged("a copy has no size");
        copySizes.push_back(*size);
      }
      level.steps.push_back(std::move(step));
    } else {
      damaged("an unknown line");
    }
  }
  for (long long size : copySizes) {
    if (static_cast<long long>(body.size() - from) < size) damaged("a copy is cut short");
    level.copies.push_back(body.substr(from, static_cast<std::size_t>(size)));
    from += static_cast<std::size_t>(size);
  }
  if (from != body.size()) damaged("bytes after the last copy");
  if (!firstForm && !chained) damaged("no prev line");
  return level;
}
