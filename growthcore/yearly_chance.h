// The yearly rule both growth models share: one slot's chances for one year, and how the year's
// roll moves a rating.
#pragma once

#include <array>
#include <cstdint>

/// A slot's growth value C and decline value D for one year, before they become percentages.
struct YearlyValues {
  double growth = 0.0;
  double decline = 0.0;
};

/// The integer growth chance H and decline threshold J that the year's roll is compared with.
struct YearlyChance {
  int growth = 0;
  int decline = 0;
};

/// What a season holds for one rating: the chance it ends the season higher, lower, and the change
/// it brings on average (a rise and a fall in one year cancel, so they count as neither).
struct RatingOdds {
  double rise = 0.0;
  double fall = 0.0;
  double expected = 0.0;

  /// Adds an outcome of the season that moves the rating by `change`, with chance `weight`.
  void count(int change, double weight) {
    if (change > 0) rise += weight;
    if (change < 0) fall += weight;
    expected += change * weight;
  }
};

/// The odds of the seven ratings that make a player's ability points, and the points' expected
/// change: the season a player's age and curve gave him before any number was drawn.
struct SeasonOdds {
  std::array<RatingOdds, 7> ratings{};
  double expectedPoints = 0.0;
};

/// C and D of a slot whose potential is `potential` and whose growth years (the player's plus
/// the slot's offset) are `years`, at year index `yearIndex`. Years below 1 count as 1.
YearlyValues yearlyValues(double potential, double years, double yearIndex);

/// The factors of the slot's current value: 1 grows faster, 4 grows by `valueFourFactor`, 2 falls
/// (and, once growth is over, grows) at 0.4 of its rate. Which branch applies depends on C itself.
YearlyValues applyValueFactors(YearlyValues values, int value, double valueFourFactor);

/// H = trunc(C x 100) and J = trunc((1 + D) x 100), cut toward zero.
YearlyChance yearlyChance(const YearlyValues& values);

/// A real chance or product as an integer, cut toward zero.
int truncateChance(double value);

/// Moves a rating by the year's roll: up when the roll is below H, down when it is above J (or
/// above J + H once H is 0 or less). A bounded rating stays within 1 to 5; an open-ended one gets
/// one more point on every rise and has no top. A positive `floor` is where a fall stops.
void stepRating(int32_t& value, int roll, const YearlyChance& chance, bool openEnded, int floor = 0);

/// A growth slot's starting value: base + 2, or base + 1 one time in four; with `extraDraws`
/// two more draws may lift it to 3 (2 in 100) and then to 4 (1 in 100).
int drawStartingValue(int base, bool extraDraws);
