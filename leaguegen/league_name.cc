#include "leaguegen/league_name.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/fatal.h"
#include "base/files.h"
#include "newplayers/registry_names.h"
#include "playercore/random_source.h"

namespace {

// A slot holds 19 bytes of text.
constexpr std::size_t kSlotTextBytes = kNameBytes - 1;

/// Answers, for the text of a surname slot, whether the draw can still reach a free name from it
/// by lengthening; the registry does not change during one draw, so answers are kept.
class FreeNameFinder {
 public:
  FreeNameFinder(const std::unordered_set<std::string>& taken, const std::vector<NameSlot>& givenNames)
      : taken_(taken) {
    std::unordered_set<std::string> seen;
    for (const NameSlot& given : givenNames) {
      std::string piece(textOf(given).substr(0, 2));
      if (seen.insert(piece).second) pieces_.push_back(std::move(piece));
    }
  }

  bool isFree(const std::string& name) const { return name.size() <= kRosterNameBytes && !taken_.contains(name); }

  bool canGiveFreeName(const std::string& text) {
    if (isFree(text)) return true;
    // Lengthening only makes a name longer, so past 16 bytes nothing can come free again.
    if (text.size() >= kRosterNameBytes) return false;
    auto known = answers_.find(text);
    if (known != answers_.end()) return known->second;
    bool found = false;
    for (const std::string& piece : pieces_) {
      if (text.size() + piece.size() <= kSlotTextBytes && canGiveFreeName(text + piece)) {
        found = true;
        break;
      }
    }
    answers_.emplace(text, found);
    return found;
  }

 private:
  const std::unordered_set<std::string>& taken_;
  std::vector<std::string> pieces_;  // the distinct lengthenings the given names offer
  std::unordered_map<std::string, bool> answers_;
};

[[noreturn]] void failNoNameLeft() {
  failWith(kRegistryFile, std::string("every name that the pools ") + kSurnamePool + " and " + kGivenNamePool +
                              " can still give is registered or longer than 16 bytes; no free name is left");
}

}  // namespace

void drawLeagueName(const FamilyGivenPools& pools, const std::unordered_set<std::string>& taken,
                    TextField<kNameBytes>& name) {
  FreeNameFinder finder(taken, pools.givenNames);
  const int surnames = static_cast<int>(pools.surnames.size());
  const int givens = static_cast<int>(pools.givenNames.size());

  // Slots the draw has lengthened; all others still hold their pool surname.
  std::unordered_map<int, std::string> lengthened;
  auto text = [&](int s) {
    auto it = lengthened.find(s);
    return it != lengthened.end() ? it->second : std::string(textOf(pools.surnames[s]));
  };

  // Every slot below `witness` can no longer give a free name, and stays so, since slots only
  // grow longer; the draw can end as long as the witness is a slot of the pool.
  int witness = 0;
  auto findWitness = [&] {
    while (witness < surnames && !finder.canGiveFreeName(text(witness))) ++witness;
    if (witness == surnames) failNoNameLeft();
  };
  findWitness();

  int s = drawRandom(surnames);
  while (!finder.isFree(text(s))) {
    if (drawRandom(100) >= 10) {
      s = drawRandom(surnames);
      continue;
    }
    const int g = drawRandom(givens);
    if (givens == 0) continue;
    std::string longer = text(s) + std::string(textOf(pools.givenNames[g]).substr(0, 2));
    // A lengthening past the slot's 19 bytes is not made: the slot keeps its text, and the next
    // draw decides again between a fresh surname and another given name.
    if (longer.size() > kSlotTextBytes) continue;
    lengthened[s] = std::move(longer);
    if (s == witness) findWitness();
  }
  const std::string chosen = text(s);
  name.fill('\0');
  std::memcpy(name.data(), chosen.data(), chosen.size());
}
