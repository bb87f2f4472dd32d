#pragma once
#include "engine/storage/PlayerPrefs.h"
#include "meta/GameKeys.h"
#include <algorithm>
#include <climits>

// Arithmetic on the saved progress. Any stored number may have been set by hand, to the ends of
// int or below zero, so a counter stops at the largest value instead of wrapping round.
namespace SavedNumbers {

// a + b, held within the range of int.
inline int Sum(long long a, long long b) { return int(std::clamp(a + b, (long long)INT_MIN, (long long)INT_MAX)); }

// The diamonds to spend; a negative count read from the store is no debt, it counts as none.
inline int Balance() { return std::max(0, engine::PlayerPrefs::GetInt(GameKeys::Diamonds)); }

// Pays `amount` diamonds into the store.
inline void Earn(int amount) { engine::PlayerPrefs::SetInt(GameKeys::Diamonds, Sum(Balance(), amount)); }

}  // namespace SavedNumbers
