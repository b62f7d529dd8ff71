#include "league_lists.h"

#include "text.h"

namespace {

// A registry value of the row, or nothing for a player the registry lacks.
template <auto Field>
ListValue registryValue(const PlayerRow& r, const League&) {
  return r.registered ? ListValue(r.*Field) : ListValue();
}

ListValue text(const std::string& utf8) { return utf8; }

// The columns of the player: name, ratings, registry values and points.
const ListColumn kPlayerColumns[] = {
    {"name", "選手名", [](const PlayerRow& r, const League&) { return text(cp932ToUtf8(r.name)); }},
    {"ratings", "能力", [](const PlayerRow& r, const League&) { return text(cp932ToUtf8(r.ratings)); }},
    {"age", "年齢", registryValue<&PlayerRow::age>},
    {"potential", "素質", registryValue<&PlayerRow::potential>},
    {"growthYears", "成長年数", registryValue<&PlayerRow::growthYears>},
    {"peakAge", "ピーク", registryValue<&PlayerRow::peakAge>},
    {"abilityPoints", "能力P", registryValue<&PlayerRow::abilityPoints>},
};

std::vector<ListColumn> columns(std::vector<ListColumn> place) {
  place.insert(place.end(), std::begin(kPlayerColumns), std::end(kPlayerColumns));
  return place;
}

}  // namespace

const std::vector<ListColumn>& listColumns(bool onRoster) {
  static const std::vector<ListColumn> rostered = columns({
      {"club", "球団", [](const PlayerRow& r, const League&) { return ListValue(r.club + 1); }},
      {"clubName", "球団名", [](const PlayerRow& r, const League& l) { return text(clubTitle(l, r.club)); }},
      {"squad", "軍", [](const PlayerRow& r, const League&) { return ListValue(r.squad); }},
      {"slot", "枠", [](const PlayerRow& r, const League&) { return ListValue(r.slot); }},
      {"role", "役割", [](const PlayerRow& r, const League&) { return text(roleText(r)); }},
  });
  static const std::vector<ListColumn> listed = columns({
      {"place", "順", [](const PlayerRow& r, const League&) { return ListValue(r.slot); }},
      {"kind", "種別", [](const PlayerRow& r, const League&) { return text(roleText(r)); }},
  });
  return onRoster ? rostered : listed;
}

std::vector<PlayerList> leagueLists(const LeagueSnapshot& snapshot) {
  return {{"prospects", "プロスペクト", false, snapshot.prospects},
          {"retireCandidates", "引退候補", true, retireCandidates(snapshot.players)}};
}
