// What each slot of a squad does: the roles, how many slots each has, and their names.
#pragma once

#include <string>

/// What a player does in his squad, by his slot; prospects stand on no squad.
enum class Role { Regular, Bench, Starter, MiddleReliever, Closer, Prospect };

/// The roles a squad's slots have, Regular to Closer.
inline constexpr int kSquadRoles = 5;

/// The role of a squad's fielder or pitcher slot (0-based): 9 regulars and 7 on the bench, 6
/// starters, 4 middle relievers and 2 closers.
Role roleOfSlot(bool isPitcher, int slot);

/// How many slots of a squad have the role; the club measures average over this many.
int roleSlots(Role role);

/// The role's name (CP932): レギュラー, 控え, 先発, 中継ぎ, 抑え, or 野手 / 投手 for a prospect.
std::string roleLabel(Role role, bool isPitcher);
