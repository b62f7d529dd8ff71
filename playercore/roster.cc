#include "playercore/roster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/diagnostics.h"
#include "base/fatal.h"
#include "base/files.h"
#include "base/text.h"
#include "journal/fileio.h"

namespace {

// Names are held to kRosterNameBytes: "%-17s" leaves a blank after at most 16 bytes, and a
// longer name would run into the bats code and shift every later token of the file. So the
// reader refuses 17 to 19 bytes too, although they fit the field: accepting them would let the
// next write produce a roster that no run can read.

// One read of a header or separator line takes at most this many bytes, line end included.
constexpr std::size_t kLineReadBytes = kLineBytes - 1;

constexpr int kFielderFields = kFielderLineFields;
constexpr int kPitcherFields = kPitcherLineFields;

bool isSpace(char c) { return isFieldSpace(c); }

std::string fullWidthNote(std::string_view text) {
  static const std::string kSpace = cp932("　");
  if (!hasFullWidthSpace(text)) return {};
  return "; the full-width space (" + kSpace + ") in it does not separate fields: use a blank";
}

std::vector<std::string_view> tokensOf(std::string_view line) { return lineTokens(line); }

// A line that reads as a player of the given field count: a one-byte mark, about the right
// number of fields, a number at the end. Free text practically never looks like this, so it
// tells a misplaced player line from a header or separator line.
bool looksLikePlayerLine(std::string_view line, int fields) {
  std::vector<std::string_view> tokens = tokensOf(line);
  int n = static_cast<int>(tokens.size());
  return n >= fields - 1 && n <= fields + 1 && tokens[0].size() == 1 && decimalInteger(tokens.back());
}

// A line that could be meant as a player line: at least half its fields. Header and separator
// lines hold a few words.
bool couldBePlayerLine(std::string_view line, int fields) {
  return static_cast<int>(tokensOf(line).size()) * 2 >= fields;
}

/// One token of a player line: where it stands in the text and on which line.
struct Token {
  std::size_t begin = 0;
  std::size_t end = 0;
  int line = 0;
};

/// Which item of the file the scanner is at, for messages.
struct Place {
  int block = 0;
  const char* kind = "header";
  int slot = -1;
};

/// Walks the roster text the way the file is defined: whole lines for the free text, blank-
/// separated tokens for the players. Every failure names the line where the offending text
/// stands and what belongs there.
class RosterScanner {
 public:
  RosterScanner(const std::string& path, std::string_view text) : path_(path), text_(text) {}

  Place place;

  void startBlock(int block) {
    place = {block, "header", -1};
    splitLine_ = 0;
  }

  int lineNumber() const { return line_; }

  // Takes a line with its line end, a CR before it included, so free text is written back
  // exactly as it came; a longer line is split and its rest read as the next line.
  void line(TextField<kLineBytes>& dest, const char* what) {
    if (pos_ == text_.size()) endsEarly(what);
    previousValid_ = false;
    std::size_t take = std::min(kLineReadBytes, text_.size() - pos_);
    const void* lf = std::memchr(text_.data() + pos_, '\n', take);
    if (lf) take = static_cast<const char*>(lf) - (text_.data() + pos_) + 1;
    // 198 bytes of text are a whole line also with a CR LF end, but text, CR, LF and the NUL do
    // not fit the buffer: the CR gives way, or the LF would be read as a line of its own and
    // shift the whole layout.
    if (!lf && take == kLineReadBytes && text_[pos_ + take - 1] == '\r' && pos_ + take < text_.size() &&
        text_[pos_ + take] == '\n') {
      storeText(dest, std::string(text_.substr(pos_, take - 1)) + '\n');
      advance(take + 1);
      return;
    }
    if (!lf && pos_ + take < text_.size()) {
      // Remembered so that the failure this shift causes further on points here.
      splitLine_ = line_;
      splitBytes_ = lineAt(pos_).size();
    }
    storeText(dest, text_.substr(pos_, take));
    advance(take);
  }

  /// Reads the tokens of one player line, N fields.
  template <std::size_t N>
  std::array<Token, N> playerTokens(const char* const (&names)[N]) {
    std::array<Token, N> tokens{};
    for (std::size_t i = 0; i < N; ++i) {
      skipSpace();
      if (pos_ == text_.size() && i > 0) {
        int onStart = 0;
        while (onStart < static_cast<int>(i) && tokens[onStart].line == tokens[0].line) ++onStart;
        fail(tokens[0].line, where() + formatText(": the %s line ends after %d of its %zu fields, and the file ends "
                                                  "before twelve complete blocks", place.kind, onStart, N));
      }
      if (pos_ == text_.size()) endsEarly(names[i]);
      tokens[i].begin = pos_;
      tokens[i].line = line_;
      while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
      tokens[i].end = pos_;
    }
    return tokens;
  }

  std::string_view textOfToken(const Token& t) const { return text_.substr(t.begin, t.end - t.begin); }

  /// Refuses a player whose token `i` is wrong, blaming what the user most likely did: a line
  /// that is not a player line at all, a line with a field too few or too many, or the field.
  template <std::size_t N>
  [[noreturn]] void playerFail(const std::array<Token, N>& t, std::size_t i, const std::string& what) {
    const bool fielder = std::strcmp(place.kind, "fielder") == 0;
    const int start = t[0].line;
    std::string_view startLine = lineAt(t[0].begin);
    const int fields = static_cast<int>(N);
    const bool atLineStart = !previousValid_ || previousLastLine_ != start;
    if (atLineStart && !couldBePlayerLine(startLine, fields)) {
      const int perBlock = fielder ? kFieldersPerBlock : kPitchersPerBlock;
      if (place.slot == 0) {
        fail(start, formatText("block %d: a %s line is expected here, and this line is not one", place.block + 1,
                               place.kind));
      }
      fail(start, formatText("block %d has %d %s line%s, %d expected; this line is not a %s line", place.block + 1,
                             place.slot, place.kind, place.slot == 1 ? "" : "s", perBlock, place.kind));
    }
    if (!atLineStart) {
      std::string_view shared = lineAt(previousLastBegin_);
      fail(previousLastLine_, formatText("block %d, %s %d: the %s line has %zu fields, %d expected", place.block + 1,
                                         place.kind, place.slot, place.kind, tokensOf(shared).size(), fields) +
                                  fullWidthNote(shared));
    }
    // Lines may be broken between fields, but when a line with a field missing is followed by a
    // mistake, the missing field is what the user has to mend.
    if (t[N - 1].line != start) {
      int onStart = 0;
      while (onStart < fields && t[onStart].line == start) ++onStart;
      fail(start, where() + formatText(": the %s line ends after %d of its %d fields", place.kind, onStart, fields) +
                      fullWidthNote(startLine));
    }
    fail(t[i].line, where() + ": " + what + fullWidthNote(textOfToken(t[i])));
  }

  /// Notes where the player just read ends, so the next one knows whether it shares a line.
  void endPlayer(const Token& last) {
    previousValid_ = true;
    previousLastLine_ = last.line;
    previousLastBegin_ = last.begin;
  }

  void skipSpace() {
    while (pos_ < text_.size() && isSpace(text_[pos_])) {
      line_ += text_[pos_] == '\n';
      ++pos_;
    }
  }

  /// Refuses a line that is another kind of line than the layout puts there.
  [[noreturn]] void misplaced(int line, const std::string& what) { fail(line, what); }

  [[noreturn]] void fail(int line, const std::string& what) {
    // A header or separator line over the limit shifts the layout; the failure that follows is
    // only its consequence.
    if (splitLine_ > 0) {
      failAt(path_, splitLine_, formatText("block %d: this line is %zu bytes long, and a header or separator line "
                                           "holds at most %zu bytes of text; shorten it",
                                           place.block + 1, splitBytes_, kLineReadBytes - 1));
    }
    failAt(path_, line, what);
  }

 private:
  std::string where() const {
    std::string w = formatText("block %d", place.block + 1);
    if (place.slot >= 0) w += formatText(", %s %d", place.kind, place.slot + 1);
    return w;
  }

  void advance(std::size_t n) {
    line_ += static_cast<int>(std::count(text_.begin() + pos_, text_.begin() + pos_ + n, '\n'));
    pos_ += n;
  }

  // The whole line that holds offset `at`, without its line end.
  std::string_view lineAt(std::size_t at) const {
    std::size_t begin = at;
    while (begin > 0 && text_[begin - 1] != '\n') --begin;
    std::size_t end = text_.find('\n', at);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  [[noreturn]] void endsEarly(const char* what) {
    fail(line_, where() + formatText(": the file ends before twelve complete blocks (%s expected)", what));
  }

  const std::string& path_;
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int splitLine_ = 0;
  std::size_t splitBytes_ = 0;
  bool previousValid_ = false;
  int previousLastLine_ = 0;
  std::size_t previousLastBegin_ = 0;
};

// What each code field holds, in the words a user editing the file needs.
constexpr const char* kMarkRule = "a mark is one single-byte character";
const std::string kNameRule = formatText("a roster name holds at most %zu bytes (%zu full-width characters) and no blank",
                                         kRosterNameBytes, kRosterNameBytes / 2);
const std::string kBatsRule = "the bats code is " + codeChoice(kBatsCodes);
const std::string kHitterTypeRule = "the hitter type is " + codeChoice(kHitterTypeCodes);
const std::string kAptitudeRule = "an aptitude is one of " + codeList(kAptitudeCodes);
const std::string kAbilityRule = "an ability is one of " + codeList(kRatingCodes);
const std::string kDeliveryRule = "the delivery is " + codeChoice(kDeliveryCodes);
const std::string kGradeRule = "the grade is " + codeChoice(kGradeCodes);
const std::string kRatingRule = "a rating is one of " + codeList(kRatingCodes);

template <std::size_t N, std::size_t K>
void takeField(RosterScanner& in, const std::array<Token, K>& t, std::size_t i, TextField<N>& dest,
               const char* what, const std::string& rule, std::size_t limit = N - 1) {
  std::string_view token = in.textOfToken(t[i]);
  if (token.size() > limit) {
    in.playerFail(t, i, formatText("%s %s is %zu bytes; %s", what, quoted(token).c_str(), token.size(), rule.c_str()));
  }
  storeText(dest, token);
}

template <std::size_t K>
int32_t takeInteger(RosterScanner& in, const std::array<Token, K>& t, std::size_t i, const char* what) {
  std::string_view token = in.textOfToken(t[i]);
  const std::optional<int32_t> value = decimalInteger(token);
  if (!value) in.playerFail(t, i, formatText("%s %s is not a whole number within 32 bits", what, quoted(token).c_str()));
  return *value;
}

int readFielder(RosterScanner& in, FielderLine& f) {
  static const char* const kNames[kFielderFields] = {
      "mark",      "name",      "bats code", "hitter type code", "aptitude 1", "aptitude 2",
      "aptitude 3", "aptitude 4", "aptitude 5", "aptitude 6",      "ability 1",  "ability 2",
      "ability 3", "ability 4", "ability 5", "ability 6",        "ability 7",  "modifier 1",
      "modifier 2", "shown rating"};
  auto t = in.playerTokens(kNames);
  takeField(in, t, 0, f.mark, "mark", kMarkRule);
  takeField(in, t, 1, f.name, "name", kNameRule, kRosterNameBytes);
  takeField(in, t, 2, f.bats, "bats code", kBatsRule);
  takeField(in, t, 3, f.hitterType, "hitter type code", kHitterTypeRule);
  for (int a = 0; a < kAptitudes; ++a) {
    takeField(in, t, 4 + a, f.aptitudes[a], kNames[4 + a], kAptitudeRule);
  }
  for (int a = 0; a < kAbilities; ++a) {
    takeField(in, t, 10 + a, f.abilities[a], kNames[10 + a], kAbilityRule);
  }
  f.modifier1 = takeInteger(in, t, 17, "modifier 1");
  f.modifier2 = takeInteger(in, t, 18, "modifier 2");
  f.tenfoldShown = takeInteger(in, t, 19, "shown rating");
  in.skipSpace();
  in.endPlayer(t.back());
  return t[0].line;
}

int readPitcher(RosterScanner& in, PitcherLine& p) {
  static const char* const kNames[kPitcherFields] = {"mark",     "name",     "delivery code", "grade code", "speed",
                                                     "rating 1", "rating 2", "rating 3",      "rating 4",   "rating 5",
                                                     "rating 6", "shifted rating", "carried number"};
  auto t = in.playerTokens(kNames);
  takeField(in, t, 0, p.mark, "mark", kMarkRule);
  takeField(in, t, 1, p.name, "name", kNameRule, kRosterNameBytes);
  takeField(in, t, 2, p.delivery, "delivery code", kDeliveryRule);
  takeField(in, t, 3, p.grade, "grade code", kGradeRule);
  p.doubledShown = takeInteger(in, t, 4, "speed");
  for (int r = 0; r < kRatings; ++r) {
    takeField(in, t, 5 + r, p.ratings[r], kNames[5 + r], kRatingRule);
  }
  p.shiftedShown = takeInteger(in, t, 11, "shifted rating");
  p.carriedNumber = takeInteger(in, t, 12, "carried number");
  in.skipSpace();
  in.endPlayer(t.back());
  return t[0].line;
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

// The mark and name columns that open every player line.
std::string markAndName(std::string_view mark, std::string_view name) {
  return formatText("%-*.*s%-*.*s", int(kMarkColumnBytes), int(mark.size()), mark.data(), int(kNameColumnBytes),
                    int(name.size()), name.data());
}

}  // namespace

void readRosterFile(const std::string& path, League& league, RosterLineNumbers* lines) {
  const std::string content = readRequiredFile(path);
  refuseUtf8(path, content);
  refuseCrOnlyLineEnds(path, content);
  RosterScanner in(path, content);
  if (const void* nul = std::memchr(content.data(), '\0', content.size())) {
    // A NUL would silently cut a stored line or token short when the file is written again.
    std::size_t at = static_cast<const char*>(nul) - content.data();
    failAt(path, 1 + static_cast<int>(std::count(content.begin(), content.begin() + at, '\n')),
           "a NUL byte is not text");
  }
  RosterLineNumbers local;
  RosterLineNumbers& where = lines ? *lines : local;
  for (int b = 0; b < kBlocks; ++b) {
    TeamBlock& block = league.blocks[b];
    in.startBlock(b);
    std::array<int, kHeaderLines> headerAt{};
    for (int h = 0; h < kHeaderLines; ++h) {
      headerAt[h] = in.lineNumber();
      in.line(block.headerLines[h], "a header line");
    }
    // A player line among the header lines means a block before it or this one has a line too
    // many or too few; said plainly here, it does not surface later as a puzzling field error.
    for (int h = 0; h < kHeaderLines; ++h) {
      std::string_view text = textOf(block.headerLines[h]);
      if (b > 0 && looksLikePlayerLine(text, kPitcherFields)) {
        in.misplaced(headerAt[h], formatText("block %d has more than %d pitcher lines; this line stands where a "
                                             "header line of block %d belongs", b, kPitchersPerBlock, b + 1));
      }
      if (looksLikePlayerLine(text, kFielderFields)) {
        in.misplaced(headerAt[h], formatText("block %d has %d header lines, %d expected; this line is a fielder "
                                             "line", b + 1, h, kHeaderLines));
      }
    }
    in.place.kind = "fielder";
    for (int s = 0; s < kFieldersPerBlock; ++s) {
      in.place.slot = s;
      where.fielders[b][s] = readFielder(in, block.fielders[s]);
    }
    in.place = {b, "separator", -1};
    const int separatorAt = in.lineNumber();
    in.line(block.separatorLine, "the separator line");
    if (looksLikePlayerLine(textOf(block.separatorLine), kFielderFields)) {
      in.misplaced(separatorAt, formatText("block %d has more than %d fielder lines; this line stands where the "
                                           "separator line belongs", b + 1, kFieldersPerBlock));
    }
    in.place.kind = "pitcher";
    for (int s = 0; s < kPitchersPerBlock; ++s) {
      in.place.slot = s;
      where.pitchers[b][s] = readPitcher(in, block.pitchers[s]);
    }
  }
}

void readRoster(League& league, RosterLineNumbers* lines) { readRosterFile(kRosterFile, league, lines); }

std::string fielderLineText(const FielderLine& f) {
  auto arg = [](const auto& field) { return textOf(field); };
  std::string_view mark = arg(f.mark), name = arg(f.name), bats = arg(f.bats), type = arg(f.hitterType);
  std::string out = markAndName(mark, name) + formatText("%-3.*s%-3.*s", int(bats.size()), bats.data(),
                                                         int(type.size()), type.data());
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
  std::string out = markAndName(mark, name) + formatText("%-3.*s%-3.*s", int(delivery.size()), delivery.data(),
                                                         int(grade.size()), grade.data());
  out += formatText("%4d ", p.doubledShown);
  for (const auto& r : p.ratings) {
    std::string_view code = arg(r);
    out += formatText("%2.*s ", int(code.size()), code.data());
  }
  out += formatText(" %2d %4d\n", p.shiftedShown, p.carriedNumber);
  return out;
}

std::set<std::string> rosteredNames(const League& league) {
  std::set<std::string> names;
  for (const TeamBlock& block : league.blocks) {
    for (const FielderLine& f : block.fielders) names.emplace(textOf(f.name));
    for (const PitcherLine& p : block.pitchers) names.emplace(textOf(p.name));
  }
  return names;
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
