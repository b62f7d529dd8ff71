// The club measures of the team report, the page and the export: averages by squad and role.
#pragma once

#include <array>
#include <string>

#include "playercore/records.h"

/// The number of measures of one club.
inline constexpr int kClubMeasures = 34;

/// A club's measures in the order of the team report: the average points of the first squad's
/// fielders and pitchers, then the second squad's; then points, ages and potentials by role
/// (regulars, bench, starters, middle relievers, closers), each for the first squad and then the
/// second. Every average divides by the fixed number of slots, so an unregistered player, whose
/// record holds zeros, counts as zero. Fielder f of the league is fielders[f], pitcher p is
/// pitchers[p].
std::array<double, kClubMeasures> clubMeasures(const std::array<FielderRecord, kLeagueFielders>& fielders,
                                               const std::array<PitcherRecord, kLeaguePitchers>& pitchers, int club);

/// A squad's strength, one number to rank the clubs by (a club's is its first squad's): the average
/// ability points of its fielders plus those of its pitchers, each over the squad's slots as the
/// measures average, from the sums of their points.
double squadStrength(long fielderPoints, long pitcherPoints);

/// A measure's name (CP932), as "能力ポイント：１軍野手" or "素質：２軍抑え".
std::string clubMeasureLabel(int measure);

/// The decimals a measure is shown with: 2 for potentials, 1 for the rest.
int clubMeasureDecimals(int measure);

/// Whether a larger value of a measure is the better one: more points and potential are, an older
/// squad is not.
bool clubMeasureHigherIsBetter(int measure);
