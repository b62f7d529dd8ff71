/*
 * Builds the text card for one name by joining the living row, if there is one, with the history
 * records kept under that name. playerCard chooses the career to show, and the helpers return
 * pieces of text that it appends in reading order. The season table also fills the career total
 * and the last explained season, so it has to run before the lines that print those. Text is
 * assembled as CP932 bytes, with the Japanese literals passed through cp932().
 */
#include "league/player_card.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "growthcore/fielder_growth.h"
#include "growthcore/pitcher_growth.h"
#include "growthcore/projection.h"
#include "growthcore/season_explanation.h"
#include "league/player_table.h"
#include "playercore/rating_codes.h"

namespace {

// One record of the name's history, with the career it belongs to.
struct Held {
  HistoryRecord record;
  // playerCard compares this with the career it shows, which keeps an earlier player of the same
  // name off the card.
  int career = 0;
};

// The name's records, read as a stream, and the careers its name went through.
struct NameHistory {
  std::vector<Held> records;
  std::vector<HistoryCareers::Start> careers;
  int held = 0;  // the career the name holds at the history's end
};

// Passes each record to careerOf before testing its name, so the career tracker sees the whole
// history in stream order. Only the matching records are copied, which keeps memory small for a
// long history.
NameHistory historyOfName(std::string_view name) {
  NameHistory h;
  HistoryCareers careers;
  forEachHistoryRecord([&](const HistoryRecord& r) {
    const int career = careers.careerOf(r);
    if (r.name() == name) h.records.push_back({r, career});
  });
  // Asked once the stream has ended, so both answers describe the end of the history.
  h.careers = careers.careersOf(name);
  h.held = careers.heldBy(name);
  return h;
}

// Rounds to one decimal and writes the sign: 1.26 becomes "+1.3", while 0.04 and -0.04 both become
// a plain "0.0".
std::string signedPoints(double v) {
  // "-0.0" would read as a loss where there is none.
  if (std::fabs(v) < 0.05) return "0.0";
  return formatText("%+.1f", v);
}

// The names of the seven ratings an explanation counts: a pitcher's speed before his six ratings.
std::array<std::string, 7> explainedNames(const LeagueSettings& settings, bool isPitcher) {
  std::array<std::string, 7> names;
  if (isPitcher) {
    names[0] = cp932("球速");
    // The ratings start at place 1, behind the speed, so an index into these names fits the same
    // index in a season's changes and odds.
    std::copy(settings.ratingNames.pitcherRatings.begin(), settings.ratingNames.pitcherRatings.end(), names.begin() + 1);
  } else {
    names = settings.ratingNames.fielderRatings;
  }
  return names;
}

// A rating's change as the roster shows it: the speed in the roster's steps of two.
int shownChange(bool isPitcher, int rating, int change) { return isPitcher && rating == 0 ? 2 * change : change; }

// Names the place a history record gives. Its slot counts from 0, so slot 0 is printed as 1; a
// block that belongs to no club is the prospect list, whose slot is not shown.
std::string placeText(const League& league, int block, int slot) {
  const auto [club, squad] = clubAndSquadOfBlock(block);
  if (club < 0) return cp932("プロスペクト");
  return clubName(league, club) + cp932(squad == 1 ? " 1軍" : " 2軍") + formatText(" %d", slot + 1);
}

// Unlike a record's slot in placeText, a row's slot is printed as it stands, without adding one.
std::string whereNow(const LeagueSnapshot& s, const PlayerRow& p) {
  if (p.club < 0) return cp932("プロスペクト") + formatText(" (%d", p.slot) + cp932("番目)");
  return clubName(s.league, p.club) + cp932(p.squad == 1 ? " 1軍 枠" : " 2軍 枠") + std::to_string(p.slot) + " " +
         roleLabel(p.role, p.isPitcher);
}

// The ratings as his roster line shows them, each with its name.
std::string namedRatings(const PlayerRow& p, const LeagueSettings& settings) {
  const RatingNames& n = settings.ratingNames;
  std::string out;
  bool shownS = false;
  // Appends one rating and remembers whether an S was among them, which decides on the note at the
  // end. Delivery, type, batting side and speed do not pass through here, so they never bring up
  // the note.
  auto item = [&](const std::string& name, std::string_view code) {
    out += "  " + name + " " + std::string(code);
    if (code == "S") shownS = true;
  };
  if (p.isPitcher) {
    const PitcherLine& l = p.pitcherLine;
    out += cp932("投法 ") + std::string(textOf(l.delivery)) + cp932("  型 ") + std::string(textOf(l.grade)) +
           cp932("  球速 ") + std::to_string(l.doubledShown) + "\n" + cp932("能力");
    for (int r = 0; r < kRatings; ++r) item(n.pitcherRatings[r], textOf(l.ratings[r]));
  } else {
    const FielderLine& l = p.fielderLine;
    out += cp932("打 ") + std::string(textOf(l.bats)) + cp932("  型 ") + std::string(textOf(l.hitterType)) + "\n" +
           cp932("能力");
    for (int a = 0; a < kAbilities; ++a) item(n.fielderRatings[a], textOf(l.abilities[a]));
    out += "\n" + cp932("守備");
    for (int a = 0; a < kAptitudes; ++a) item(n.fielderAptitudes[a], textOf(l.aptitudes[a]));
  }
  out += "\n";
  if (shownS) {
    out += cp932("  (S は A と同じ能力値: シーズンごとの表示の抽選で S と示されるだけで、変化ではない)\n");
  }
  return out;
}

// Each rating's odds of rising and falling over a season, as percentages.
std::string oddsLine(const std::string& title, const SeasonOdds& odds, const std::array<std::string, 7>& names) {
  // The odds are fractions, so 0.25 prints as 25%. A name of more than 12 bytes gets a field of
  // its own length, which shifts the figures of that row but never cuts the name.
  std::string out = title + "\n";
  for (int r = 0; r < 7; ++r) {
    // In CP932 a character's bytes are its columns, so padding by bytes aligns the columns.
    out += formatText("  %-*s ", static_cast<int>(std::max<std::size_t>(names[r].size(), 12)), names[r].c_str()) +
           formatText("%s %3.0f%%  %s %3.0f%%", cp932("上").c_str(), odds.ratings[r].rise * 100, cp932("下").c_str(),
                      odds.ratings[r].fall * 100) +
           "\n";
  }
  return out + cp932("  能力P の期待変化 ") + signedPoints(odds.expectedPoints) + "\n";
}

// Writes one row per record. Each explained season is also added to `total` and replaces `last`
// and `lastAge`, so these end at the last explained one. When no season can be explained, all
// three keep the values the caller gave them.
std::string seasonsTable(const LeagueSnapshot& s, const std::vector<const Held*>& career,
                         const std::array<std::string, 7>& names, bool isPitcher, CareerExplanation& total,
                         std::optional<SeasonExplanation>& last, int& lastAge) {
  std::string out = cp932("シーズン  年齢  能力P   変化   期待    運  所属 / 能力の変化") + "\n";
  for (std::size_t i = 0; i < career.size(); ++i) {
    const HistoryRecord& r = career[i]->record;
    std::optional<SeasonExplanation> e;
    // An explanation compares two neighbouring records, so the first has none: it is shown as the
    // joining of the league if it is a Created record, and otherwise gets the note that it cannot
    // be explained.
    if (i > 0) e = explainSeason(career[i - 1]->record, r);
    out += formatText("%8d  %4d  %5d", r.season, r.age(), r.abilityPoints());
    if (r.event == HistoryEvent::Created) {
      out += "                     " + cp932("入団 ") + placeText(s.league, r.block, r.slot);
    } else if (!e) {
      // The records do not enclose one season of the step (a missed season, an edited registry).
      out += cp932("  (前の記録と 1 シーズン違いでないため説明なし)");
    } else {
      out += formatText("  %+5d  %5s  %5s  ", e->actualPoints, signedPoints(e->expectedPoints).c_str(),
                        signedPoints(e->chancePoints()).c_str());
      std::string changes;
      for (int k = 0; k < 7; ++k) {
        // Only ratings that moved are named. A pitcher's speed change of +1 is written as +2, to
        // agree with the speed on his roster line.
        if (e->change[k]) changes += (changes.empty() ? "" : " ") + names[k] + formatText("%+d", shownChange(isPitcher, k, e->change[k]));
      }
      out += changes.empty() ? cp932("変化なし") : changes;
      total.add(*e);
      last = e;
      // The age before the season was played, since the heading this ends up in says from which
      // age the odds held.
      lastAge = career[i - 1]->record.age();
    }
    out += "\n";
  }
  return out;
}

// Lists where the career begins and then each record whose club or squad differs from the one
// before it. An empty career gives an empty text, which lets playerCard leave out the heading too.
std::string movesOf(const LeagueSnapshot& s, const std::vector<const Held*>& career) {
  std::string out;
  for (std::size_t i = 0; i < career.size(); ++i) {
    const HistoryRecord& r = career[i]->record;
    if (i == 0) {
      out += formatText("  %s %d: ", cp932("シーズン").c_str(), r.season) +
             cp932(r.event == HistoryEvent::Created ? "入団 " : "記録開始 ") + placeText(s.league, r.block, r.slot) + "\n";
      continue;
    }
    const HistoryRecord& before = career[i - 1]->record;
    // Compares club and squad rather than block and slot, so a new slot within the same squad is
    // not a move.
    const auto was = clubAndSquadOfBlock(before.block), is = clubAndSquadOfBlock(r.block);
    if (was != is) {
      out += formatText("  %s %d: ", cp932("シーズン").c_str(), r.season) + placeText(s.league, before.block, before.slot) +
             " -> " + placeText(s.league, r.block, r.slot) + "\n";
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> livingNames(const LeagueSnapshot& s) {
  // Names are not made unique: two living players of one name give two entries.
  std::vector<std::string> names;
  for (const PlayerRow& p : s.players) names.push_back(p.name);
  for (const PlayerRow& p : s.prospects) names.push_back(p.name);
  return names;
}

std::optional<std::string> playerCard(const LeagueSnapshot& s, const LeagueSettings& settings, std::string_view name) {
  // Points into the snapshot's own rows. The roster is searched first and the first match is kept,
  // so a rostered player wins over a prospect of the same name.
  const PlayerRow* living = nullptr;
  for (const auto* rows : {&s.players, &s.prospects}) {
    for (const PlayerRow& p : *rows)
      if (!living && p.name == name) living = &p;
  }
  const NameHistory h = historyOfName(name);
  // The living player's career is the one his name holds; a departed name shows its last one.
  const int shownCareer = living ? h.held : (h.careers.empty() ? 0 : h.careers.back().career);
  // A living player with no history still gets a card; a name found in neither place ends here.
  if (!living && shownCareer == 0) return std::nullopt;
  std::vector<const Held*> career;
  for (const Held& r : h.records) {
    // For a living player, records of the other kind are dropped too, so a fielder's table never
    // mixes in a pitcher's ratings. The pointers stay valid because h.records no longer changes.
    if (r.career == shownCareer && (!living || r.record.isPitcher == living->isPitcher)) career.push_back(&r);
  }
  // The living row settles the kind even when no record was kept; for a departed player the first
  // kept record does.
  const bool isPitcher = living ? living->isPitcher : career.front()->record.isPitcher;
  const std::array<std::string, 7> names = explainedNames(settings, isPitcher);

  std::string out = std::string(name) + "  " + cp932(isPitcher ? "投手" : "野手") + "  ";
  out += living ? whereNow(s, *living) : cp932("リーグを去った選手");
  out += "\n";
  int before = 0;
  // Counts the careers numbered below the shown one. With careers 4, 9 and 12 and 12 shown, that
  // is two, so the card calls him the third player of this name.
  for (const HistoryCareers::Start& c : h.careers) before += c.career < shownCareer;
  if (before > 0) out += cp932("この名前の ") + std::to_string(before + 1) + cp932(" 人目の選手 (前の ") +
                         std::to_string(before) + cp932(" 人の経歴はここに含まない)") + "\n";

  if (living) {
    const PlayerRow& p = *living;
    // Without a registry entry there is no age, potential or peak to print, and no projection or
    // odds for the next season further down.
    if (p.registered) {
      out += cp932("年齢 ") + std::to_string(p.age) + cp932("  素質 ") + formatText("%1.2f", p.potential) +
             cp932("  成長年数 ") + std::to_string(p.growthYears) + cp932("  ピーク年齢 ") + peakAgeText(p.peakAge) +
             cp932("  能力P ") + std::to_string(p.abilityPoints) + "\n";
    } else {
      out += cp932("未登録 (レジストリにないため成長しない)  能力P ") + std::to_string(p.abilityPoints) + "\n";
    }
    out += namedRatings(p, settings);
    if (p.registered) {
      // projectionsOf works on a list, so he is passed as a list of one and the single result
      // taken from it. No line is written if that gives no peak.
      const Projection projection = projectionsOf({p}, settings.retirementAge).front();
      if (const std::optional<ProjectedPeak> peak = projectedPeak(projection)) {
        out += cp932("予測ピーク ") + formatText("%.0f", peak->points) + cp932(" ポイント (") + std::to_string(peak->age) +
               cp932("歳、") + std::to_string(kViewFutures) + cp932(" 通りの将来の中央値)") + "\n";
      }
    }
  }

  out += "\n";
  CareerExplanation total;
  std::optional<SeasonExplanation> last;
  int lastAge = 0;
  out += seasonsTable(s, career, names, isPitcher, total, last, lastAge);
  if (total.seasons > 0) {
    // The words below switch at the same 0.05 at which signedPoints stops writing "0.0", so a luck
    // of 0.04 reads "0.0" and is called on the curve.
    const double chance = total.chancePoints();
    out += cp932("通算 ") + std::to_string(total.seasons) + cp932(" シーズン: 実際 ") + formatText("%+d", total.actualPoints) +
           cp932("、年齢と成長曲線による期待 ") + signedPoints(total.expectedPoints) + cp932("、運 ") + signedPoints(chance) +
           cp932(chance >= 0.05 ? " (曲線より上)" : chance <= -0.05 ? " (曲線より下)" : " (曲線どおり)") + "\n";
  }
  out += cp932("期待 = 成長モデルがその年齢で各能力に与えた上がる/下がる確率による能力P の平均変化、運 = 実際 - 期待") + "\n";
  if (last) out += "\n" + oddsLine(cp932("最新シーズンの確率 (") + std::to_string(lastAge) + cp932("歳から)"), last->odds, names);
  if (living && living->registered) {
    const PlayerRow& p = *living;
    // Worked out from his present values, whereas the odds printed just before belong to a season
    // already played.
    const SeasonOdds next = p.isPitcher ? pitcherSeasonOdds(p.pitcher, p.potential, p.growthYears, p.age)
                                        : fielderSeasonOdds(p.fielder, p.potential, p.growthYears, p.age);
    out += "\n" + oddsLine(cp932("次のシーズンの確率 (") + std::to_string(p.age) + cp932("歳から)"), next, names);
  }
  const std::string moves = movesOf(s, career);
  if (!moves.empty()) out += "\n" + cp932("所属と移動") + "\n" + moves;
  return out;
}
