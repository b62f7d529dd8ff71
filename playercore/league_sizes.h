// The league's sizes: its clubs and squads, the slots of a squad, the classes the generators
// make, the name pools they draw from and the registry's limit. Programs, checks, settings and
// tests take them from here.
#pragma once

/// Clubs, and their squads: first squads of clubs 0-5, then their second squads.
inline constexpr int kClubs = 6;
inline constexpr int kSquadsPerClub = 2;
inline constexpr int kBlocks = kSquadsPerClub * kClubs;

/// The slots of one squad, and the free-text lines before its fielders.
inline constexpr int kFieldersPerBlock = 16;
inline constexpr int kPitchersPerBlock = 12;
inline constexpr int kHeaderLines = 11;

/// Players of a club (both squads) and of the whole league.
inline constexpr int kPlayersPerClub = kSquadsPerClub * (kFieldersPerBlock + kPitchersPerBlock);  // 56
inline constexpr int kLeagueFielders = kBlocks * kFieldersPerBlock;                              // 192
inline constexpr int kLeaguePitchers = kBlocks * kPitchersPerBlock;                              // 144
inline constexpr int kLeaguePlayers = kLeagueFielders + kLeaguePitchers;                         // 336

/// A rookie class (rookiegen) and a foreign group (importgen).
inline constexpr int kRookieFielders = 24;
inline constexpr int kRookiePitchers = 18;
inline constexpr int kRookieClass = kRookieFielders + kRookiePitchers;  // 42
inline constexpr int kForeignFielders = 12;
inline constexpr int kForeignPitchers = 6;
inline constexpr int kForeignGroup = kForeignFielders + kForeignPitchers;  // 18

/// The names of each pool that the generators draw from: the first so many of the file.
inline constexpr int kSurnamePoolNames = 5000;
inline constexpr int kGivenNamePoolNames = 846;
inline constexpr int kForeignPoolNames = 1751;

/// The most entries the player registry holds.
inline constexpr int kRegistryCapacity = 10000;
