/*
 * Joins a pool surname to a pool given name within kRosterNameBytes and refuses joins that are
 * already taken. rookieNameCandidate alone defines a join, so counting and drawing agree on which
 * names are equal. countFreeRookieNames guards both paths: buildRookieName calls it before
 * drawing, checkRookieNamesLeft before a whole class is created.
 */
#include "rookiegen/rookie_name.h"

#include <cstring>

#include "base/fatal.h"
#include "base/files.h"
#include "newplayers/registry_names.h"
#include "playercore/random_source.h"

namespace {

[[noreturn]] void failNoNamesLeft(int players) {
  failWith(kRegistryFile, "the name pools " + std::string(kSurnamePool) + " and " + kGivenNamePool +
                              " cannot give " + std::to_string(players) +
                              " more unregistered name(s): every other combination is registered");
}

}  // namespace

std::string rookieNameCandidate(const NameSlot& surname, const NameSlot& given) {
  std::string name(textOf(surname));
  // A surname of odd length leaves an odd number of bytes; the given name is cut before the
  // character that would not fit whole, never inside it.
  if (name.size() < kRosterNameBytes) name += nameWithin(textOf(given), kRosterNameBytes - name.size());
  return name;
}

int countFreeRookieNames(const FamilyGivenPools& pools, const std::unordered_set<std::string>& taken,
                         int wanted) {
  // A set, because different pairs can give the same name once cut: ABCDEFGHIJ with abcdefgh or
  // with abcdefxy is ABCDEFGHIJabcdef both times, and counts once.
  std::unordered_set<std::string> free;
  for (const NameSlot& surname : pools.surnames) {
    // A surname that fills the name on its own gives one candidate, whatever the given name.
    const std::size_t givens = textOf(surname).size() >= kRosterNameBytes ? 1 : pools.givenNames.size();
    for (std::size_t g = 0; g < givens; ++g) {
      std::string candidate = rookieNameCandidate(surname, pools.givenNames[g]);
      if (!taken.contains(candidate)) free.insert(std::move(candidate));
      if (static_cast<int>(free.size()) >= wanted) return wanted;
    }
  }
  return static_cast<int>(free.size());
}

void buildRookieName(const FamilyGivenPools& pools, const std::unordered_set<std::string>& taken,
                     TextField<kNameBytes>& name) {
  // Must come before the loop, which has no exit of its own while every candidate is taken.
  if (countFreeRookieNames(pools, taken, 1) == 0) failNoNamesLeft(1);
  const int surnames = static_cast<int>(pools.surnames.size());
  const int givens = static_cast<int>(pools.givenNames.size());
  std::string candidate;
  // Every attempt uses two draws, surname first; swapping them would change the names a given
  // random sequence yields.
  do {
    const int s = drawRandom(surnames);
    const int g = drawRandom(givens);
    candidate = rookieNameCandidate(pools.surnames[s], pools.givenNames[g]);
  } while (taken.contains(candidate));
  // Clears the whole field first, so no tail of a longer earlier name remains behind a shorter
  // one.
  name.fill('\0');
  std::memcpy(name.data(), candidate.data(), candidate.size());
}

void checkRookieNamesLeft(const FamilyGivenPools& pools, int players) {
  if (countFreeRookieNames(pools, registeredNames(kRegistryFile), players) < players) failNoNamesLeft(players);
}
