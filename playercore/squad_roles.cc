/*
 * Finds a slot's role by walking a table of slot counts, which also gives each role's size; labels
 * sit in an array in the same role order.
 */
#include "playercore/squad_roles.h"

#include <array>

#include "base/text.h"
#include "playercore/records.h"

namespace {

// Slots per role, Regular to Closer; each kind's roles fill its slots in this order.
constexpr std::array<int, kSquadRoles> kRoleSlots = {9, 7, 6, 4, 2};
static_assert(kRoleSlots[0] + kRoleSlots[1] == kFieldersPerBlock);
static_assert(kRoleSlots[2] + kRoleSlots[3] + kRoleSlots[4] == kPitchersPerBlock);

}  // namespace

Role roleOfSlot(bool isPitcher, int slot) {
  int role = isPitcher ? static_cast<int>(Role::Starter) : static_cast<int>(Role::Regular);
  // first is where the next role begins: pitcher slot 7 reaches 6, moves on, and stops below 10 as
  // MiddleReliever.
  for (int first = kRoleSlots[role]; slot >= first && role + 1 < kSquadRoles; first += kRoleSlots[++role]) {
  }
  return static_cast<Role>(role);
}

// Prospect's value lies just past the table's end, so it is answered before the lookup.
int roleSlots(Role role) { return role == Role::Prospect ? 0 : kRoleSlots[static_cast<int>(role)]; }

std::string roleLabel(Role role, bool isPitcher) {
  static const std::string kLabels[] = {cp932("レギュラー"), cp932("控え"), cp932("先発"),
                                        cp932("中継ぎ"), cp932("抑え")};
  static const std::string kFielder = cp932("野手"), kPitcher = cp932("投手");
  if (role == Role::Prospect) return isPitcher ? kPitcher : kFielder;
  return kLabels[static_cast<int>(role)];
}
