#include "league_lists.h"

#include "files.h"
#include "prospects.h"
#include "registry.h"
#include "roster_view.h"
#include "text.h"

namespace {

std::vector<ListValue> growthValues(const PlayerRow& r) {
  if (!r.registered) return std::vector<ListValue>(5);
  return {r.age, r.potential, r.growthYears, r.peakAge, r.abilityPoints};
}

PlayerList rowsList(std::string key, std::string title, bool onRoster, const std::vector<PlayerRow>& rows,
                    const League& league) {
  PlayerList list;
  list.key = std::move(key);
  list.title = std::move(title);
  if (onRoster) {
    list.fields = {"club", "clubName", "squad", "slot", "role"};
    list.headings = {"球団", "球団名", "軍", "枠", "役割"};
  } else {
    list.fields = {"place", "kind"};
    list.headings = {"順", "種別"};
  }
  const std::vector<std::string> common = {"name", "ratings", "age", "potential", "growthYears", "peakAge",
                                           "abilityPoints"};
  const std::vector<std::string> commonHeadings = {"選手名", "能力", "年齢", "素質", "成長年数", "ピーク", "能力P"};
  list.fields.insert(list.fields.end(), common.begin(), common.end());
  list.headings.insert(list.headings.end(), commonHeadings.begin(), commonHeadings.end());
  for (const PlayerRow& r : rows) {
    std::vector<ListValue> row;
    if (onRoster) {
      row = {r.club + 1, cp932ToUtf8(clubName(league, r.club)), r.squad, r.slot, cp932ToUtf8(roleLabel(r.role, r.isPitcher))};
    } else {
      row = {r.slot, cp932ToUtf8(roleLabel(r.role, r.isPitcher))};
    }
    row.push_back(cp932ToUtf8(r.name));
    row.push_back(cp932ToUtf8(r.ratings));
    for (ListValue& v : growthValues(r)) row.push_back(std::move(v));
    list.rows.push_back(std::move(row));
  }
  return list;
}

}  // namespace

std::vector<PlayerList> leagueLists(const LeagueSnapshot& snapshot, const char* program) {
  const RegistryIndex registry(readRegistry(kRegistryFile));
  std::vector<Prospect> prospects = readProspects();
  for (Prospect& p : unlistedNewPlayers(prospects, program)) prospects.push_back(std::move(p));
  return {rowsList("prospects", "プロスペクト", false, prospectRows(prospects, snapshot.league, registry), snapshot.league),
          rowsList("retireCandidates", "引退候補", true, retireCandidates(rosterRows(snapshot.league, registry)),
                   snapshot.league)};
}
