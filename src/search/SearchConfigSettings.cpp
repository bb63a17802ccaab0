/*
 * Moves the search options between the program state and the settings file, one function per
 * direction. Reading turns stored text and numbers into values within the limits used here, so the
 * state is filled even from an edited or partly empty file. Writing puts the values back under the
 * same section and key names, so a key changed on one side must change on the other. Both work
 * directly on the state that the parts refer to. An optional character passes through a pair of
 * helpers that map "no character" to an empty text and back.
 */
#include "search/SearchConfigSettings.h"

#include <limits>

#include "search/EditValues.h"
#include "settings/IniFile.h"
#include "settings/SettingsValues.h"
#include "tagset/ConcordConfig.h"

namespace {

constexpr const char* Section = "ConcordanceConfiguration";

// A wildcard or separator is stored as a one-character text; an empty text means no character.
OptChar ReadOptChar(const TIniFile& file, const char* key, const char* defaultText) {
    // The default stands in for a missing key. Only the first character of a longer text counts,
    // so "*x" gives '*'. Going through unsigned char keeps codes above 127 positive.
    std::string text = file.ReadString(Section, key, defaultText);
    if (text.empty()) return std::nullopt;
    return static_cast<unsigned char>(text.front());
}

// A cleared character is written as an empty text rather than left out, so the character stored
// earlier does not stay in the file.
void WriteOptChar(TIniFile& file, const char* key, const OptChar& c) {
    file.WriteString(Section, key, c ? std::string(1, static_cast<char>(*c)) : std::string());
}

}  // namespace

void ReadSearchConfig(const TSearchConfigParts& parts, const TIniFile& file) {
    ConcordConfig& config = parts.Config;
    // Every number within the limits the options dialog holds it to.
    config.MaximumHits = static_cast<std::uint32_t>(
        ReadBoundedInteger(file, Section, "MaximumHits", 500, 1, std::numeric_limits<std::int32_t>::max()));
    config.FrequencyOfHits = ReadBoundedInteger(file, Section, "FrequencyOfHits", 1, 1, MaxFrequencyOfHits);
    config.Context.Type = ReadSmallEnum<TContextType>(file, Section, "ContextType");
    ReadContextSizes(file, Section, "", config.Context.Sizes);
    config.NonWordChars = file.ReadString(Section, "NonWordChars", DefaultNonWordChars);
    config.SkippingChars = file.ReadString(Section, "SkippingChars", "-=");
    config.EqualChars = file.ReadString(Section, "EqualChars", "");
    // Must follow the reading of EqualChars, since the groups are made from that text. The result
    // is ignored, so reading goes on after a bad text.
    config.ParseEqualChars();  // a bad text keeps the groups; the options dialog reports it
    config.WildCard0orMore = ReadOptChar(file, "WildCard0orMore", "*");
    config.WildCard0or1 = ReadOptChar(file, "WildCard0or1", "%");
    config.WildCardExactly1 = ReadOptChar(file, "WildCardExactly1", "?");
    config.WildCardMatchWords = ReadOptChar(file, "WildCardMatchWords", "@");
    // The counts are read into ints because they are ordered before they are narrowed to the
    // byte-sized members. KeepWordRangeOrdered can alter only the upper count; the lower one stays
    // as read. MaxMatchWords bounds both.
    int lower = ReadBoundedInteger(file, Section, "MatchWordsLo", 2, 0, MaxMatchWords);
    int upper = ReadBoundedInteger(file, Section, "MatchWordsHi", 5, 0, MaxMatchWords);
    KeepWordRangeOrdered(lower, upper);
    config.MatchWordsLo = static_cast<std::uint8_t>(lower);
    config.MatchWordsHi = static_cast<std::uint8_t>(upper);
    config.TagSearchSeparator = ReadOptChar(file, "TagSearchSeparator", "&");
    ReadFontSetting(file, Section, "NormalFont", config.NormalFont);
    ReadFontSetting(file, Section, "HiliteFont", config.HiliteFont);
    // A number outside 1 to 31 falls back to 10 instead of moving to the nearest limit: 40 becomes
    // 10, not 31.
    int bigContext = file.ReadInteger(Section, "BigContextSize", 10);
    parts.BigContextSize = (bigContext < 1 || bigContext > 31) ? 10 : bigContext;

    // The search dialog's last choices.
    config.IgnoreCase = file.ReadBool(Section, "IgnoreCase", true);
    config.UseSkipEqualChars = file.ReadBool(Section, "UseSkipEqualChars", false);
    config.RegularExpressions = file.ReadBool(Section, "RegularExpressions", false);
    config.TagSearch = file.ReadBool(Section, "TagSearch", false);
    config.SentenceMode = file.ReadBool(Section, "SentenceMode", false);

    TSearchOptionsHistory& history = parts.History;
    // Each history has a section of its own, and its entries use the name of the option they
    // belong to as key prefix.
    ReadNumberedList(file, "DelimiterHistory", "NonWordChars", history.NonWordChars);
    ReadNumberedList(file, "SkippingHistory", "SkippingChars", history.SkippingChars);
    ReadNumberedList(file, "EqualHistory", "EqualChars", history.EqualChars);
}

void WriteSearchConfig(const TSearchConfigParts& parts, TIniFile& file) {
    const ConcordConfig& config = parts.Config;
    // ReadSearchConfig and ApplySearchOptions both hold the number to 1 through 2147483647, so a
    // value set by them fits the signed type.
    file.WriteInteger(Section, "MaximumHits", static_cast<std::int32_t>(config.MaximumHits));
    file.WriteInteger(Section, "FrequencyOfHits", config.FrequencyOfHits);
    WriteSmallEnum(file, Section, "ContextType", config.Context.Type);
    WriteContextSizes(file, Section, "", config.Context.Sizes);
    file.WriteString(Section, "NonWordChars", config.NonWordChars);
    file.WriteString(Section, "SkippingChars", config.SkippingChars);
    // Only the text is stored, not the groups parsed from it; ReadSearchConfig parses them anew.
    file.WriteString(Section, "EqualChars", config.EqualChars);
    WriteOptChar(file, "WildCard0orMore", config.WildCard0orMore);
    WriteOptChar(file, "WildCard0or1", config.WildCard0or1);
    WriteOptChar(file, "WildCardExactly1", config.WildCardExactly1);
    WriteOptChar(file, "WildCardMatchWords", config.WildCardMatchWords);
    file.WriteInteger(Section, "MatchWordsLo", config.MatchWordsLo);
    file.WriteInteger(Section, "MatchWordsHi", config.MatchWordsHi);
    WriteOptChar(file, "TagSearchSeparator", config.TagSearchSeparator);
    WriteFontSetting(file, Section, "NormalFont", config.NormalFont);
    WriteFontSetting(file, Section, "HiliteFont", config.HiliteFont);
    // Written as it stands; the range test is made when it is read.
    file.WriteInteger(Section, "BigContextSize", parts.BigContextSize);

    file.WriteBool(Section, "IgnoreCase", config.IgnoreCase);
    file.WriteBool(Section, "UseSkipEqualChars", config.UseSkipEqualChars);
    file.WriteBool(Section, "RegularExpressions", config.RegularExpressions);
    file.WriteBool(Section, "TagSearch", config.TagSearch);
    file.WriteBool(Section, "SentenceMode", config.SentenceMode);

    const TSearchOptionsHistory& history = parts.History;
    file.EraseSection("DelimiterHistory");
    WriteNumberedList(file, "DelimiterHistory", "NonWordChars", history.NonWordChars);
    WriteNumberedList(file, "SkippingHistory", "SkippingChars", history.SkippingChars);
    WriteNumberedList(file, "EqualHistory", "EqualChars", history.EqualChars);
}
