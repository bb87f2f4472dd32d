#pragma once
#include <string>

// The preference-store keys of the game's progress. Every key holds an int except "_timer";
// an absent key reads 0 (or the empty string), booleans are stored as 1 / 0.
namespace GameKeys {

inline constexpr const char* Diamonds = "Diamonds";
inline constexpr const char* BonusMax = "Bonus max";
inline constexpr const char* Audio = "Audio";    // 1 = sound muted
inline constexpr const char* Haptic = "Haptic";  // 1 = vibration shown as off
inline constexpr const char* Player = "Player";
inline constexpr const char* TournamentLevels = "TournamentLevels";
inline constexpr const char* Match = "Match";
inline constexpr const char* Tournament = "Tournament";
inline constexpr const char* TournamentMatchNumber = "Tournament Match Number";
inline constexpr const char* MiddleLayerPlayerOpponent = "Middle Layer Player Opponent";
inline constexpr const char* MiddleLayerTopCharacter = "Middle Layer Top Character";
inline constexpr const char* MiddleLayerBottomCharacter = "Middle Layer Bottom Character";
inline constexpr const char* MiddleLayerWinner = "Middle Layer Winner";
inline constexpr const char* ShowInstructions = "SHOW INSTRUCTIONS";
inline constexpr const char* Timer = "_timer";  // the one string key
inline constexpr const char* Date = "_date";

// Characters and tournament levels share one space of unlock keys: "Unlocked5".
inline std::string Unlocked(int item) { return "Unlocked" + std::to_string(item); }
// The bracket's opponent outfits, slots 1 to 7: "Opponent 5", with one blank.
inline std::string Opponent(int slot) { return "Opponent " + std::to_string(slot); }

// Items below this index count as unlocked without a key.
inline constexpr int FreeItems = 4;

// Every int key with a fixed name, for tools that list the saved state.
inline constexpr const char* FixedIntKeys[] = {Diamonds,
                                               BonusMax,
                                               Audio,
                                               Haptic,
                                               Player,
                                               TournamentLevels,
                                               Match,
                                               Tournament,
                                               TournamentMatchNumber,
                                               MiddleLayerPlayerOpponent,
                                               MiddleLayerTopCharacter,
                                               MiddleLayerBottomCharacter,
                                               MiddleLayerWinner,
                                               ShowInstructions,
                                               Date};

}  // namespace GameKeys
