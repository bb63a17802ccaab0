/*
 * Converts typed settings to INI values and back, through functions that keep no state and work on
 * a TIniFile owned by the caller. Where a form has limits, the reader enforces them; the writers
 * store what they are given, except that a numbered list is cut to its maximum length. Reader and
 * writer of a form share their key tables or NumberedListKey, so a change to a key must reach
 * both. Writes alter only the copy in memory, so the caller still has to run UpdateFile().
 */
#include "settings/SettingsValues.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "settings/IniFile.h"

namespace {

int DecimalDigits(int value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// A decimal integer with an optional sign, or 0.
std::int32_t NumberOrZero(const std::string& text) {
    std::string digits = text;
    // from_chars accepts a leading minus but not a plus, so the plus goes first: "+12" reads as
    // 12.
    if (!digits.empty() && digits.front() == '+') digits.erase(0, 1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    // The whole text has to be used up, so "12pt" gives 0 and not 12. Empty text and numbers
    // beyond 32 bits make from_chars report an error and also give 0.
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

// Same order as ContextRanges and TContextSizes: one index picks the key, the range and the size.
constexpr const char* ContextKeys[4] = {"ContextChars", "ContextWords", "ContextLines", "ContextSentences"};
// Same order as TSuppressIndex, because the loops use one index for key and flag.
constexpr const char* SuppressKeys[3] = {"Tags", "PartOfSpeech", "Words"};

}  // namespace

std::int32_t ReadBoundedInteger(const TIniFile& file, const std::string& section, const std::string& key,
                                std::int32_t defaultValue, std::int32_t least, std::int32_t greatest) {
    // The default passes through the clamp too. std::clamp requires least <= greatest; otherwise
    // its behaviour is undefined.
    return std::clamp(file.ReadInteger(section, key, defaultValue), least, greatest);
}

std::string NumberedListKey(const std::string& name, int index, int count) {
    // The width follows the last index, not the count: 10 items end at index 9 and take 1 digit,
    // 11 items end at 10 and take 2.
    int digits = count - 1 < 10 ? 1 : DecimalDigits(count - 1);
    // For count 150 digits is 3, yet index 7 gives "07" and index 120 gives "120". Changing this
    // rule would make lists in existing files unreadable.
    int width = (index < 100 && digits >= 2) ? 2 : digits;
    char number[16];
    std::snprintf(number, sizeof number, "%.*d", width, index);
    return name + number;
}

void ReadNumberedList(const TIniFile& file, const std::string& section, const std::string& name,
                      std::vector<std::string>& list) {
    list.clear();
    // The count is needed before any item, since it also sets the width of the item keys.
    int count = ReadBoundedInteger(file, section, name + "Count", 20, 0, MaxNumberedListCount);
    for (int i = 0; i < count; ++i) {
        std::string item = file.ReadString(section, NumberedListKey(name, i, count), {});
        // Dropping empty items moves later ones up: "a", "", "b" is stored as three items and
        // reads back as two.
        if (!item.empty()) list.push_back(std::move(item));
    }
}

void WriteNumberedList(TIniFile& file, const std::string& section, const std::string& name,
                       const std::vector<std::string>& list) {
    // Capped before any key is built, so the keys have the width that the reader derives from the
    // stored count.
    int count = static_cast<int>(std::min<std::size_t>(list.size(), MaxNumberedListCount));
    file.WriteInteger(section, name + "Count", count);
    for (int i = 0; i < count; ++i) file.WriteString(section, NumberedListKey(name, i, count), list[i]);
}

std::string FontToText(const TFontSpec& font) {
    // Four 32-bit numbers of at most 11 characters, four commas and the final zero need 49 bytes.
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, ",%d,%d,%d,%d", font.Size, font.StyleBits, static_cast<int>(font.Color),
                  font.Charset);
    return font.Name + numbers;
}

void ParseFontText(const std::string& text, TFontSpec& font) {
    if (text.empty()) return;
    std::size_t pos = text.find_first_of(",:;");
    font.Name = text.substr(0, pos);
    std::int32_t numbers[4] = {0, 0, 0, 0};
    // At the top of each round pos stands on the separator before the next number. For
    // "Arial,10,1" it goes from 5 to 8 to npos, and the numbers not reached stay 0. In "Arial,,1"
    // the empty field fails to parse and gives size 0, while the 1 still lands in the style.
    for (std::int32_t& number : numbers) {
        if (pos == std::string::npos) break;
        pos = text.find_first_not_of(' ', pos + 1);
        if (pos == std::string::npos) break;
        std::size_t end = text.find_first_of(" ,:;", pos);
        number = NumberOrZero(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        pos = end;
    }
    font.Size = numbers[0];
    // Unknown style bits are dropped here, and the charset is cut to its low byte below, so 300
    // becomes 44.
    font.StyleBits = numbers[1] & (TFontSpec::Bold | TFontSpec::Italic | TFontSpec::Underline | TFontSpec::StrikeOut);
    font.Color = numbers[2];
    font.Charset = numbers[3] & 0xFF;
}

void ReadFontSetting(const TIniFile& file, const std::string& section, const std::string& key, TFontSpec& font) {
    // A missing key gives an empty text, which leaves font as it was; the caller therefore puts
    // its default in font beforehand.
    ParseFontText(file.ReadString(section, key, {}), font);
}

void WriteFontSetting(TIniFile& file, const std::string& section, const std::string& key, const TFontSpec& font) {
    file.WriteString(section, key, FontToText(font));
}

void ReadContextSizes(const TIniFile& file, const std::string& section, const std::string& prefix,
                      TContextSizes& sizes) {
    for (int i = 0; i < 4; ++i) {
        const TContextRange& range = ContextRanges[static_cast<std::size_t>(i)];
        // With a range of 15 to 1000, a stored 5 becomes 15 and a stored 2000 becomes 1000.
        sizes[i] = ReadBoundedInteger(file, section, prefix + ContextKeys[i], range.Default, range.Least, range.Greatest);
    }
}

void WriteContextSizes(TIniFile& file, const std::string& section, const std::string& prefix,
                       const TContextSizes& sizes) {
    for (int i = 0; i < 4; ++i) file.WriteInteger(section, prefix + ContextKeys[i], sizes[i]);
}

TSuppressFlags ReadSuppressFlags(const TIniFile& file, const std::string& section, const std::string& prefix) {
    TSuppressFlags flags{};
    for (int i = 0; i < 3; ++i) flags[i] = file.ReadBool(section, prefix + SuppressKeys[i], false);
    // Keeps the rule that something is left to output.
    if (flags[sfTags] && flags[sfPartOfSpeech] && flags[sfWords]) flags[sfWords] = false;
    return flags;
}

void WriteSuppressFlags(TIniFile& file, const std::string& section, const std::string& prefix,
                        const TSuppressFlags& flags) {
    for (int i = 0; i < 3; ++i) file.WriteBool(section, prefix + SuppressKeys[i], flags[i]);
}

std::uint8_t ReadSmallEnum(const TIniFile& file, const std::string& section, const std::string& key) {
    // The mask comes before the range test: 257 becomes 1 and is accepted, while -1 becomes 255
    // and ends as 0.
    auto value = static_cast<std::uint8_t>(file.ReadInteger(section, key, 0) & 0xFF);
    return value >= 4 ? 0 : value;
}

void WriteSmallEnum(TIniFile& file, const std::string& section, const std::string& key, std::uint8_t value) {
    file.WriteInteger(section, key, value);
}
