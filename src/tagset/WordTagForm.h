// How part-of-speech tags stand with their words in a tagged corpus: not at all, joined to the
// word by a delimiter character ("dog_NN"), or outside the word, opened by a start string and
// closed by a stop character ("<NN>dog"). The numbers are those of the settings file.
#pragma once

#include <cstdint>

enum class TWordTagForm : std::uint8_t {
    wtNone = 0,
    wtEmbedded = 1,
    wtOutside = 2
};
using enum TWordTagForm;
