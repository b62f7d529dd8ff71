#include "clubpolicy/squad_order.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <type_traits>

#include "clubpolicy/club_order.h"
#include "growthcore/pitcher_growth.h"
#include "playercore/rating_codes.h"
#include "playercore/squad_roles.h"

namespace {

// The pitcher rating that says how long he lasts on the mound, the one a starter needs.
constexpr int kStaminaRating = kRatings - 1;

struct Member {
  RosterPlace at;
  int points = 0;
  int stamina = 0;
  int order = 0;  // where he stands now: first squad before second, then slot order
};

using Key = std::function<int(const Member&)>;
using Holds = std::function<bool(const Member&)>;

// Takes from `pool` the `count` members with the highest key, a member who already `holds` the
// place counting `margin` more; then the holder, then the current order: equal players must not
// trade places every season.
std::vector<Member> takeBest(std::vector<Member>& pool, int count, const Key& key, const Holds& holds, int margin) {
  const auto weight = [&](const Member& m) { return key(m) + (holds(m) ? margin : 0); };
  std::stable_sort(pool.begin(), pool.end(), [&](const Member& a, const Member& b) {
    if (weight(a) != weight(b)) return weight(a) > weight(b);
    if (holds(a) != holds(b)) return holds(a);
    return a.order < b.order;
  });
  std::vector<Member> taken(pool.begin(), pool.begin() + count);
  pool.erase(pool.begin(), pool.begin() + count);
  std::sort(pool.begin(), pool.end(), [](const Member& a, const Member& b) { return a.order < b.order; });
  return taken;
}

bool isIn(const Member& m, int block, Role role) {
  return m.at.block == block && roleOfSlot(m.at.isPitcher, m.at.slot) == role;
}

// Gives each member of a role the slot he has when it is of that role, and the others the free
// slots of the role in slot order, the best first.
void place(const std::vector<Member>& members, int block, Role role, int slots,
           std::vector<std::pair<RosterPlace, RosterPlace>>& moves) {
  std::vector<bool> taken(slots, false);
  for (const Member& m : members)
    if (isIn(m, block, role)) taken[m.at.slot] = true;
  int next = 0;
  for (const Member& m : members) {
    if (isIn(m, block, role)) {
      moves.push_back({m.at, m.at});
      continue;
    }
    while (taken[next] || roleOfSlot(m.at.isPitcher, next) != role) ++next;
    taken[next] = true;
    moves.push_back({m.at, {block, next, m.at.isPitcher}});
  }
}

// Where each of the club's players of one kind goes: (from, to) for every one of them.
std::vector<std::pair<RosterPlace, RosterPlace>> targets(const League& league, int club, bool isPitcher) {
  const int slots = isPitcher ? kPitchersPerBlock : kFieldersPerBlock;
  std::vector<Member> pool;
  for (const int block : {firstSquadBlock(club), secondSquadBlock(club)}) {
    for (int slot = 0; slot < slots; ++slot) {
      Member m{{block, slot, isPitcher}};
      if (isPitcher) {
        const PitcherLine& line = league.blocks[block].pitchers[slot];
        PitcherRecord r;
        parsePitcher(line, r, Scale::Growth);
        m.points = pitcherAbilityPoints(r);
        m.stamina = r.ratings[kStaminaRating];
      } else {
        m.points = linePoints(league.blocks[block].fielders[slot]);
      }
      m.order = static_cast<int>(pool.size());
      pool.push_back(m);
    }
  }
  const Key points = [](const Member& m) { return m.points; };
  const Key stamina = [](const Member& m) { return m.stamina * 1000 + m.points; };
  std::vector<std::pair<RosterPlace, RosterPlace>> moves;
  const auto fillSquad = [&](int block, std::vector<Member> members) {
    const auto holds = [block](Role role) { return [block, role](const Member& m) { return isIn(m, block, role); }; };
    if (isPitcher) {
      const std::vector<Member> starters =
          takeBest(members, roleSlots(Role::Starter), stamina, holds(Role::Starter), kRoleHolderMargin);
      const std::vector<Member> closers =
          takeBest(members, roleSlots(Role::Closer), points, holds(Role::Closer), kRoleHolderMargin);
      place(starters, block, Role::Starter, slots, moves);
      place(closers, block, Role::Closer, slots, moves);
      place(members, block, Role::MiddleReliever, slots, moves);
    } else {
      const std::vector<Member> regulars =
          takeBest(members, roleSlots(Role::Regular), points, holds(Role::Regular), kRoleHolderMargin);
      place(regulars, block, Role::Regular, slots, moves);
      place(members, block, Role::Bench, slots, moves);
    }
  };
  const int first = firstSquadBlock(club);
  fillSquad(first, takeBest(pool, slots, points, [&](const Member& m) { return m.at.block == first; }, 0));
  fillSquad(secondSquadBlock(club), pool);
  return moves;
}

FielderLine& lineAt(League& league, const RosterPlace& p, FielderLine*) { return league.blocks[p.block].fielders[p.slot]; }
PitcherLine& lineAt(League& league, const RosterPlace& p, PitcherLine*) { return league.blocks[p.block].pitchers[p.slot]; }

// Moves each line to its new slot; the slot keeps its mark and, for a pitcher, its number.
// Returns the moves of players who changed slots.
template <typename Line>
std::vector<SquadMove> moveLines(League& league, const std::vector<std::pair<RosterPlace, RosterPlace>>& moves) {
  std::vector<Line> lines;
  for (const auto& [from, to] : moves) lines.push_back(lineAt(league, from, static_cast<Line*>(nullptr)));
  std::vector<SquadMove> out;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const auto& [from, to] = moves[i];
    if (from.block == to.block && from.slot == to.slot) continue;
    Line& slot = lineAt(league, to, static_cast<Line*>(nullptr));
    Line line = lines[i];
    line.mark = slot.mark;
    if constexpr (std::is_same_v<Line, PitcherLine>) line.carriedNumber = slot.carriedNumber;
    slot = line;
    out.push_back({std::string(textOf(line.name)), from, to});
  }
  return out;
}

}  // namespace

std::vector<SquadMove> orderSquads(League& league, int club) {
  std::vector<SquadMove> out = moveLines<FielderLine>(league, targets(league, club, false));
  const std::vector<SquadMove> pitchers = moveLines<PitcherLine>(league, targets(league, club, true));
  out.insert(out.end(), pitchers.begin(), pitchers.end());
  std::sort(out.begin(), out.end(), [](const SquadMove& a, const SquadMove& b) {
    return std::tuple(a.to.isPitcher, a.to.block, a.to.slot) < std::tuple(b.to.isPitcher, b.to.block, b.to.slot);
  });
  return out;
}
