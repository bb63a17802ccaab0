/*
 * Fills the fields of the search options dialog from the configuration, keeps the two word counts
 * consistent and takes the edited fields back. A number field holds both its text and a spinner
 * position; the text counts while it is a number, and the position is the fallback. Applying the
 * fields changes the configuration in place and then brings what depends on it up to date: the
 * corpus word counts, the equal-character groups and the character tables. That last step has to
 * come after the options are stored, because the tables are rebuilt from the configuration.
 */
#include "search/SearchOptionsForm.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "corpus/CorpusRegistry.h"
#include "search/EditValues.h"
#include "search/SearchEnvironment.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

namespace {

// The reverse of FirstChar: an empty text and a missing character stand for each other.
std::string CharText(const OptChar& c) { return c ? std::string(1, static_cast<char>(*c)) : std::string(); }

OptChar FirstChar(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return static_cast<unsigned char>(text[0]);
}

// The text shows the value unaltered while the position is held to the limits: 150 with limits 1
// to 100 gives the text "150" and position 100.
TNumberField Field(std::int32_t value, std::int32_t least, std::int32_t greatest) {
    TNumberField field{std::to_string(value), std::clamp(value, least, greatest), least, greatest};
    return field;
}

// The field's number, or its spinner's position when the text is no number.
std::int32_t ValueOf(const TNumberField& field) {
    // The whole trimmed text has to be a number: " 7 " gives 7, while "7x", an empty text or a
    // number too large for 32 bits gives the position. The result is not held to the field's
    // limits.
    const std::string digits = TrimSpaces(field.Text);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return field.Position;
    return value;
}

// The old position goes in as the fallback, and the accepted number becomes the new position, so
// field and configuration agree afterwards.
std::int32_t Clamp(TNumberField& field) {
    field.Position = ClampEditValue(field.Text, field.Position, field.Least, field.Greatest);
    return field.Position;
}

}  // namespace

std::string TagDelimiterMessage(unsigned char c) {
    return std::string("\"") + static_cast<char>(c) + "\" is tag delimiter and can't be a word delimiter.\r" +
           "Symbol will be deleted from word delimiters.";
}

// The skipping and equal characters come from the caller, not from the configuration's own
// members.
TSearchOptionsFields SearchOptionsFieldsOf(const ConcordConfig& config, const std::string& skipping,
                                           const std::string& equal) {
    TSearchOptionsFields fields;
    fields.MaxSearchHits = std::to_string(config.MaximumHits);
    fields.FrequencyOfHits = Field(config.FrequencyOfHits, 1, MaxFrequencyOfHits);
    fields.ContextType = static_cast<int>(ContextTypeIndex(config.Context.Type));
    // One index picks both the limits and the size, so the size shown is held to the range of its
    // own context type.
    const TContextRange& range = ContextRanges[static_cast<std::size_t>(fields.ContextType)];
    fields.ContextSize = Field(config.Context.Sizes[static_cast<std::size_t>(fields.ContextType)], range.Least,
                               range.Greatest);
    fields.Char0orMore = CharText(config.WildCard0orMore);
    fields.Char0or1 = CharText(config.WildCard0or1);
    fields.CharExactly1 = CharText(config.WildCardExactly1);
    fields.CharWordMatch = CharText(config.WildCardMatchWords);
    fields.WordMatchLo = Field(config.MatchWordsLo, 0, MaxMatchWords);
    fields.WordMatchHi = Field(config.MatchWordsHi, 0, MaxMatchWords);
    ApplyWordRangeRule(fields.WordMatchLo, fields.WordMatchHi);
    fields.TagSearch = CharText(config.TagSearchSeparator);
    fields.Delimiters = config.NonWordChars;
    fields.Skipping = skipping;
    fields.Equal = equal;
    return fields;
}

// Resets only the word-match, tag-search and character-set fields; hit limits, context and the
// other three wildcards stay as the user left them.
void RevertSearchOptionsFields(TSearchOptionsFields& fields) {
    fields.CharWordMatch = "@";
    // Text and position are set together, because the position is what counts once the text is no
    // number. With 2 and 5 the rule then lets the lower spinner run from 0 to 5 and the upper from
    // 2 to 9.
    fields.WordMatchLo.Text = "2";
    fields.WordMatchHi.Text = "5";
    fields.WordMatchLo.Position = 2;
    fields.WordMatchHi.Position = 5;
    ApplyWordRangeRule(fields.WordMatchLo, fields.WordMatchHi);
    fields.Delimiters = DefaultNonWordChars;
    fields.Skipping = "-=";
    fields.Equal.clear();
    fields.TagSearch = "&";
}

void ApplyWordRangeRule(TNumberField& lower, TNumberField& upper) {
    const int low = ValueOf(lower);
    int high = ValueOf(upper);
    KeepWordRangeOrdered(low, high);
    // The text is replaced only if ordering changed the count, so an entry such as " 7 " is
    // otherwise left as typed.
    if (high != ValueOf(upper)) upper.Text = std::to_string(high);
    // The spinners of both counts share the range 0..9; each bound follows the other count.
    upper.Least = std::clamp(low, 0, 9);
    upper.Greatest = 9;
    lower.Least = 0;
    lower.Greatest = std::clamp(high, 0, 9);
    // The positions come last, since they are held to the bounds just set.
    lower.Position = std::clamp(low, lower.Least, lower.Greatest);
    upper.Position = std::clamp(high, upper.Least, upper.Greatest);
}

// Returns false only for a bad equal-character text. The other options are stored and the tables
// rebuilt even then, so a caller must not take false to mean that nothing changed.
bool ApplySearchOptions(const TSearchEnvironment& environment, TSearchOptionsFields& fields) {
    ConcordConfig& config = environment.Config;

    // The limit is unsigned, so it is capped before the cast: 3000000000 becomes 2147483647
    // instead of a negative number.
    const std::int32_t maxFallback = static_cast<std::int32_t>(
        std::min<std::uint32_t>(config.MaximumHits, std::numeric_limits<std::int32_t>::max()));
    config.MaximumHits = static_cast<std::uint32_t>(
        ClampEditValue(fields.MaxSearchHits, maxFallback, 1, std::numeric_limits<std::int32_t>::max()));
    config.FrequencyOfHits = Clamp(fields.FrequencyOfHits);
    // The type indexes the sizes below, so a selection of -1 becomes 0. Only the chosen type's
    // size is stored; the others keep theirs.
    const int type = std::clamp(fields.ContextType, 0, 3);
    config.Context.Type = static_cast<TContextType>(type);
    config.Context.Sizes[static_cast<std::size_t>(type)] = Clamp(fields.ContextSize);
    // The limits used are those ApplyWordRangeRule left in the fields, so the two counts are in
    // order only if it ran after the last edit.
    const int lower = Clamp(fields.WordMatchLo);
    const int upper = Clamp(fields.WordMatchHi);

    // Compared before the assignment, and with the text as entered, before a tag delimiter is
    // taken out of it.
    const bool delimitersChanged = fields.Delimiters != config.NonWordChars;
    config.NonWordChars = fields.Delimiters;
    if (config.WordTag == wtEmbedded && config.NonWordChars.find(static_cast<char>(config.wTagDelimiter)) != std::string::npos) {
        environment.Ui.Messages->ShowInfo(TagDelimiterMessage(config.wTagDelimiter));
        // Every occurrence goes: one left behind would still split the tagged words.
        std::erase(config.NonWordChars, static_cast<char>(config.wTagDelimiter));
    }

    config.SkippingChars = fields.Skipping;
    config.EqualChars = fields.Equal;

    const OptChar wildcards[4] = {FirstChar(fields.Char0orMore), FirstChar(fields.Char0or1),
                                  FirstChar(fields.CharExactly1), FirstChar(fields.CharWordMatch)};
    // Has to be worked out before the assignments below, which would make both sides equal.
    const bool wildcardsChanged = wildcards[0] != config.WildCard0orMore || wildcards[1] != config.WildCard0or1 ||
                                  wildcards[2] != config.WildCardExactly1 || wildcards[3] != config.WildCardMatchWords;
    config.WildCard0orMore = wildcards[0];
    config.WildCard0or1 = wildcards[1];
    config.WildCardExactly1 = wildcards[2];
    config.WildCardMatchWords = wildcards[3];
    config.MatchWordsLo = static_cast<std::uint8_t>(lower);
    config.MatchWordsHi = static_cast<std::uint8_t>(upper);
    // An empty field keeps the separator in use, whereas an empty wildcard field switches that
    // wildcard off.
    if (!fields.TagSearch.empty()) config.TagSearchSeparator = FirstChar(fields.TagSearch);

    // Word counts depend on how text is split, so they are dropped only when delimiters or
    // wildcards changed.
    if (delimitersChanged || wildcardsChanged) environment.Registry.ResetWordCounts();

    const bool parsed = config.ParseEqualChars();
    if (!parsed) environment.Ui.Messages->ShowError(WrongEqualCharsText);
    // Runs after the delimiters, wildcards and equal characters are stored, as the tables take
    // them from config.
    environment.CharTables.RebuildCharTables(environment.LanguageId, config);
    return parsed;
}
