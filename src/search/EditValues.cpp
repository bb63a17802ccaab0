/*
 * Turns the text of a numeric edit field into a value within its limits, and decides whether a
 * change to the word range or the suppress flags may stand. Each function corrects its arguments
 * in place and keeps no state.
 */
#include "search/EditValues.h"

#include <algorithm>
#include <charconv>

#include "text/TextFunctions.h"

std::int32_t ClampEditValue(std::string& text, std::int32_t fallback, std::int32_t least, std::int32_t greatest) {
    std::string digits = TrimSpaces(text);
    // from_chars takes a minus sign but no plus, so one leading plus is dropped here: "+12" gives
    // 12, "++12" gives fallback.
    if (!digits.empty() && digits.front() == '+') digits.erase(0, 1);
    std::int32_t value = fallback;
    std::int32_t parsed = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 10);
    // The whole text must be used up: "12a" stops before the a and gives fallback. A number too
    // big for 32 bits also gives fallback, not greatest.
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) value = parsed;
    value = std::max(value, least);
    value = std::min(value, greatest);
    text = std::to_string(value);
    return value;
}

void KeepWordRangeOrdered(int lower, int& upper) {
    if (upper < lower) upper = lower;
}

bool ToggleSuppressFlag(TSuppressFlags& flags, int command, int tagsCommand, int partOfSpeechCommand,
                        int wordsCommand) {
    int index;
    if (command == tagsCommand) index = sfTags;
    else if (command == partOfSpeechCommand) index = sfPartOfSpeech;
    else if (command == wordsCommand) index = sfWords;
    else return false;

    // Only turning a flag on is checked; turning one off cannot bring all three on.
    if (!flags[index]) {
        int othersOn = 0;
        for (int i = 0; i < 3; ++i)
            if (i != index && flags[i]) ++othersOn;
        if (othersOn == 2) return false;
    }
    flags[index] = !flags[index];
    return true;
}
