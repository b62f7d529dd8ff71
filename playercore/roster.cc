#include "roster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fatal.h"
#include "fileio.h"
#include "files.h"
#include "text.h"

namespace {

// Names are held to kRosterNameBytes: "%-17s" leaves a blank after at most 16 bytes, and a
// longer name would run into the bats code and shift every later token of the file. So the
// reader refuses 17 to 19 bytes too, although they fit the field: accepting them would let the
// next write produce a roster that no run can read.

// One read of a header or separator line takes at most this many bytes, line end included.
constexpr std::size_t kLineReadBytes = kLineBytes - 1;

// The white space that separates tokens; CR counts, so CR LF files read like LF files.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

/// Which item of the file the scanner is at, for messages.
struct Place {
  int block = 0;
  const char* kind = "header";
  int slot = -1;
};

/// Walks the roster text the way the file is defined: whole lines for the free text, blank-
/// separated tokens for the players.
class RosterScanner {
 public:
  RosterScanner(const std::string& path, std::string_view text) : path_(path), text_(text) {}

  Place place;

  // Takes a line with its line end, a CR before it included, so free text is written back
  // exactly as it came; a longer line is split and its rest read as the next line.
  void line(TextField<kLineBytes>& dest, const char* what) {
    if (pos_ == text_.size()) endsEarly(what);
    std::size_t take = std::min(kLineReadBytes, text_.size() - pos_);
    const void* lf = std::memchr(text_.data() + pos_, '\n', take);
    if (lf) take = static_cast<const char*>(lf) - (text_.data() + pos_) + 1;
    // 198 bytes of text are a whole line also with a CR LF end, but text, CR, LF and the NUL do
    // not fit the buffer: the CR gives way, or the LF would be read as a line of its own and
    // shift the whole layout.
    if (!lf && take == kLineReadBytes && text_[pos_ + take - 1] == '\r' && pos_ + take < text_.size() &&
        text_[pos_ + take] == '\n') {
      storeText(dest, std::string(text_.substr(pos_, take - 1)) + '\n');
      pos_ += take + 1;
      return;
    }
    storeText(dest, text_.substr(pos_, take));
    pos_ += take;
  }

  template <std::size_t N>
  void field(TextField<N>& dest, const char* what, std::size_t limit = N - 1) {
    std::string_view token = next(what);
    if (token.size() > limit) {
      fail(pos_ - token.size(), formatText("%s is %zu bytes, longer than the %zu its field holds", what,
                                           token.size(), limit));
    }
    storeText(dest, token);
  }

  int32_t integer(const char* what) {
    std::string_view token = next(what);
    std::size_t i = (token[0] == '+' || token[0] == '-') ? 1 : 0;
    int64_t value = 0;
    bool ok = i < token.size();
    for (; ok && i < token.size(); ++i) {
      char c = token[i];
      if (c < '0' || c > '9') {
        ok = false;
      } else {
        value = value * 10 + (c - '0');
        ok = value <= int64_t{INT32_MAX} + 1;
      }
    }
    if (token[0] == '-') value = -value;
    if (!ok || value > INT32_MAX) {
      fail(pos_ - token.size(), formatText("%s is not a whole number within 32 bits", what));
    }
    return static_cast<int32_t>(value);
  }

  void skipSpace() {
    while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
  }

 private:
  std::string_view next(const char* what) {
    skipSpace();
    if (pos_ == text_.size()) endsEarly(what);
    std::size_t start = pos_;
    while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  [[noreturn]] void endsEarly(const char* what) {
    fail(pos_, formatText("the file ends before twelve complete blocks (%s expected)", what));
  }

  [[noreturn]] void fail(std::size_t at, const std::string& what) {
    int line = 1;
    for (std::size_t i = 0; i < at && i < text_.size(); ++i) line += text_[i] == '\n';
    std::string where = formatText("line %d: block %d", line, place.block + 1);
    if (place.slot >= 0) where += formatText(", %s %d", place.kind, place.slot + 1);
    failWith(path_, where + ": " + what);
  }

  const std::string& path_;
  std::string_view text_;
  std::size_t pos_ = 0;
};

void readFielder(RosterScanner& in, FielderLine& f) {
  static const char* const kAptitudeNames[kAptitudes] = {"aptitude 1", "aptitude 2", "aptitude 3",
                                                         "aptitude 4", "aptitude 5", "aptitude 6"};
  static const char* const kAbilityNames[kAbilities] = {"ability 1", "ability 2", "ability 3", "ability 4",
                                                        "ability 5", "ability 6", "ability 7"};
  in.field(f.mark, "mark");
  in.field(f.name, "name", kRosterNameBytes);
  in.field(f.bats, "bats code");
  in.field(f.hitterType, "hitter type code");
  for (int a = 0; a < kAptitudes; ++a) in.field(f.aptitudes[a], kAptitudeNames[a]);
  for (int a = 0; a < kAbilities; ++a) in.field(f.abilities[a], kAbilityNames[a]);
  f.modifier1 = in.integer("modifier 1");
  f.modifier2 = in.integer("modifier 2");
  f.tenfoldShown = in.integer("shown rating");
  in.skipSpace();
}

void readPitcher(RosterScanner& in, PitcherLine& p) {
  static const char* const kRatingNames[kRatings] = {"rating 1", "rating 2", "rating 3",
                                                     "rating 4", "rating 5", "rating 6"};
  in.field(p.mark, "mark");
  in.field(p.name, "name", kRosterNameBytes);
  in.field(p.delivery, "delivery code");
  in.field(p.grade, "grade code");
  p.doubledShown = in.integer("speed");
  for (int r = 0; r < kRatings; ++r) in.field(p.ratings[r], kRatingNames[r]);
  p.shiftedShown = in.integer("shifted rating");
  p.carriedNumber = in.integer("carried number");
  in.skipSpace();
}

// Describes the first field of a player line that the reader would not take back as written,
// or returns an empty string when the whole line reads back.
template <std::size_t N>
std::string tokenProblem(const TextField<N>& field, const char* what, std::size_t limit = N - 1) {
  std::string_view text = textOf(field);
  if (text.empty()) return formatText("%s is empty", what);
  for (char c : text) {
    if (isSpace(c)) return formatText("%s contains white space", what);
  }
  if (text.size() > limit) return formatText("%s is %zu bytes, longer than %zu", what, text.size(), limit);
  return {};
}

std::string fielderProblem(const FielderLine& f) {
  std::string p = tokenProblem(f.mark, "mark");
  if (p.empty()) p = tokenProblem(f.name, "name", kRosterNameBytes);
  if (p.empty()) p = tokenProblem(f.bats, "bats code");
  if (p.empty()) p = tokenProblem(f.hitterType, "hitter type code");
  for (const auto& a : f.aptitudes) {
    if (p.empty()) p = tokenProblem(a, "aptitude code");
  }
  for (const auto& a : f.abilities) {
    if (p.empty()) p = tokenProblem(a, "ability code");
  }
  return p;
}

std::string pitcherProblem(const PitcherLine& pl) {
  std::string p = tokenProblem(pl.mark, "mark");
  if (p.empty()) p = tokenProblem(pl.name, "name", kRosterNameBytes);
  if (p.empty()) p = tokenProblem(pl.delivery, "delivery code");
  if (p.empty()) p = tokenProblem(pl.grade, "grade code");
  for (const auto& r : pl.ratings) {
    if (p.empty()) p = tokenProblem(r, "rating code");
  }
  return p;
}

// Refuses a league whose text would not read back: a bad record must never turn out.txt into a
// file that the next run cannot load.
void checkReadsBack(const League& league) {
  for (int b = 0; b < kBlocks; ++b) {
    const TeamBlock& block = league.blocks[b];
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      std::string p = fielderProblem(block.fielders[s]);
      if (!p.empty()) failWith(kRosterFile, formatText("block %d, fielder %d: ", b + 1, s + 1) + p + "; nothing written");
    }
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      std::string p = pitcherProblem(block.pitchers[s]);
      if (!p.empty()) failWith(kRosterFile, formatText("block %d, pitcher %d: ", b + 1, s + 1) + p + "; nothing written");
    }
  }
}

}  // namespace

void readRosterFile(const std::string& path, League& league) {
  const std::string content = readRequiredFile(path);
  RosterScanner in(path, content);
  if (const void* nul = std::memchr(content.data(), '\0', content.size())) {
    // A NUL would silently cut a stored line or token short when the file is written again.
    std::size_t at = static_cast<const char*>(nul) - content.data();
    int line = 1;
    for (std::size_t i = 0; i < at; ++i) line += content[i] == '\n';
    failWith(path, formatText("line %d: a NUL byte is not text", line));
  }
  for (int b = 0; b < kBlocks; ++b) {
    TeamBlock& block = league.blocks[b];
    in.place = {b, "header", -1};
    for (auto& header : block.headerLines) in.line(header, "a header line");
    in.place.kind = "fielder";
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      in.place.slot = s;
      readFielder(in, block.fielders[s]);
    }
    in.place = {b, "separator", -1};
    in.line(block.separatorLine, "the separator line");
    in.place.kind = "pitcher";
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      in.place.slot = s;
      readPitcher(in, block.pitchers[s]);
    }
  }
}

void readRoster(League& league) { readRosterFile(kRosterFile, league); }

std::string fielderLineText(const FielderLine& f) {
  auto arg = [](const auto& field) { return textOf(field); };
  std::string_view mark = arg(f.mark), name = arg(f.name), bats = arg(f.bats), type = arg(f.hitterType);
  std::string out = formatText("%-2.*s%-17.*s%-3.*s%-3.*s", int(mark.size()), mark.data(), int(name.size()),
                               name.data(), int(bats.size()), bats.data(), int(type.size()), type.data());
  for (const auto& a : f.aptitudes) {
    std::string_view code = arg(a);
    out += formatText("%.*s ", int(code.size()), code.data());
  }
  for (const auto& a : f.abilities) {
    std::string_view code = arg(a);
    out += formatText("%2.*s ", int(code.size()), code.data());
  }
  for (int32_t modifier : {f.modifier1, f.modifier2}) {
    out += modifier > 0 ? formatText("+%d ", modifier) : formatText("%2d ", modifier);
  }
  out += formatText("%4d\n", f.tenfoldShown);
  return out;
}

std::string pitcherLineText(const PitcherLine& p) {
  auto arg = [](const auto& field) { return textOf(field); };
  std::string_view mark = arg(p.mark), name = arg(p.name), delivery = arg(p.delivery), grade = arg(p.grade);
  std::string out = formatText("%-2.*s%-17.*s%-3.*s%-3.*s", int(mark.size()), mark.data(), int(name.size()),
                               name.data(), int(delivery.size()), delivery.data(), int(grade.size()), grade.data());
  out += formatText("%4d ", p.doubledShown);
  for (const auto& r : p.ratings) {
    std::string_view code = arg(r);
    out += formatText("%2.*s ", int(code.size()), code.data());
  }
  out += formatText(" %2d %4d\n", p.shiftedShown, p.carriedNumber);
  return out;
}

std::string rosterText(const League& league) {
  std::string out;
  out.reserve(kBlocks * (kHeaderLines * 80 + kFieldersPerBlock * 70 + kPitchersPerBlock * 60 + 80));
  for (const TeamBlock& block : league.blocks) {
    for (const auto& header : block.headerLines) out += textOf(header);
    for (const auto& f : block.fielders) out += fielderLineText(f);
    out += '\n';
    out += textOf(block.separatorLine);
    for (const auto& p : block.pitchers) out += pitcherLineText(p);
    out += '\n';
  }
  return out;
}

void writeRoster(const League& league) {
  checkReadsBack(league);
  replaceFile(kRosterFile, rosterText(league));
}
