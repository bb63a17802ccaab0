// The rules by which the option dialogs take numbers from their edit fields and keep the three
// suppress flags of an output consistent. Plain functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "settings/SettingsValues.h"

// The limits of the search options' numeric fields (the least frequency is 1, the least word
// count 0); the settings reader keeps stored values to them too.
constexpr std::int32_t MaxFrequencyOfHits = 16000;
constexpr std::int32_t MaxMatchWords = 9;

// Parses text (surrounding spaces removed) as a decimal 32-bit integer, takes fallback when that
// fails, raises the value to least and lowers it to greatest, writes the result back into text
// and returns it.
std::int32_t ClampEditValue(std::string& text, std::int32_t fallback, std::int32_t least, std::int32_t greatest);

// The word-range rule: the upper count is never below the lower one.
void KeepWordRangeOrdered(int lower, int& upper);

// Flips the flag of command, one of tagsCommand, partOfSpeechCommand, wordsCommand (in that order
// of flags). Turning a flag on while the other two are on is refused: nothing changes and the
// result is false. A command that is none of the three changes nothing and gives false.
bool ToggleSuppressFlag(TSuppressFlags& flags, int command, int tagsCommand, int partOfSpeechCommand,
                        int wordsCommand);
