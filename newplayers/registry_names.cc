/*
 * Turns a registry file into a set of names, where a name registered twice counts once, and starts
 * a run's TakenNames from it.
 */
#include "newplayers/registry_names.h"

#include <cstring>

#include "base/files.h"
#include "playercore/registry.h"

std::unordered_set<std::string> registeredNames(const std::string& file) {
  std::unordered_set<std::string> names;
  for (const RegistryEntry& entry : readRegistry(file)) {
    names.emplace(textOf(entry.name));
  }
  return names;
}

TakenNames::TakenNames(const std::string& file) : names_(registeredNames(file)) {}

void checkRegistryReadable() { readRegistry(kRegistryFile); }
