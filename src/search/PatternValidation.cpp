/*
 * Judges search patterns, cuts a batch list into patterns and copies the dialog's input into a
 * search request. ValidatePattern only returns a verdict and a text; CheckSearchPattern shows that
 * text as an error or a question and adds the doubled-wildcard test, and CheckBatchPatterns
 * repeats this per pattern until one is refused. FillSearchRequest tests nothing itself, so the
 * checks have to run before it. The functions share no state: settings, tables and the message
 * window come in as parameters.
 */
#include "search/PatternValidation.h"

#include "base/Messages.h"
#include "search/PatternCompiler.h"
#include "search/RegExp.h"
#include "tagset/ConcordConfig.h"
#include "text/TextFunctions.h"

namespace {

constexpr const char* LineEnd = "\r\n";

// The characters of set, in set's order, that occur in pattern; skipOnce is passed over at its
// first occurrence in set.
std::string CharactersIn(const std::string& set, const std::string& pattern, const OptChar& skipOnce) {
    std::string found;
    bool skipped = false;
    for (char c : set) {
        // The exemption applies to an entry of set, not to a count in pattern: with '_' listed
        // once in set, both "a_b" and "a_b_c" pass, while a second '_' in set would be reported.
        if (skipOnce && !skipped && static_cast<unsigned char>(c) == *skipOnce) {
            skipped = true;
            continue;
        }
        if (pattern.find(c) != std::string::npos) found += c;
    }
    return found;
}

// Without the cast, codes from 0x80 up would be negative where char is signed and would count as
// control characters.
bool IsUnmatchableControl(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }

// The first control character of a text or tag pattern that no token of the text can hold: any
// but the tab, which separates a pattern's words as a space does. Words end at every control
// character; only a tag standing outside its word may run over one, so with such tags the tag
// part of a tag-pattern word (after its separator) is not looked at.
const char* UnmatchableControlChar(const ConcordConfig& config, TSearchSyntax syntax, const std::string& pattern) {
    const bool tagsMayHoldThem = syntax == sxTag && config.WordTag == wtOutside && config.TagSearchSeparator;
    bool inTagPart = false;
    // Iterates by reference because the address of the character is returned; it points into
    // pattern and is valid only as long as that string is unchanged.
    for (const char& c : pattern) {
        // A space or tab ends the tag part, so the next word is examined again. With '_' as
        // separator and tags outside words, a control character in "run_\x01" is passed over, but
        // the one in "run_N \x02" is returned.
        if (c == ' ' || c == '\t') inTagPart = false;
        else if (tagsMayHoldThem && static_cast<unsigned char>(c) == *config.TagSearchSeparator) inTagPart = true;
        else if (!inTagPart && IsUnmatchableControl(c)) return &c;
    }
    return nullptr;
}

}  // namespace

bool ValidatePattern(const ConcordConfig& config, const TCharTables& tables, TSearchSyntax syntax,
                     const std::string& pattern, const std::string& word, std::string& message, bool& confirm) {
    message.clear();
    confirm = false;
    if (syntax == sxRegExp) {
        try {
            // Compiled only to see whether the constructor throws; the object is dropped at once.
            // None of the later rules apply to a regular expression, and exceptions other than
            // ERegExp reach the caller.
            TRegExp compiled(pattern, tables, config.IgnoreCase);
        } catch (const ERegExp& error) {
            message = error.what();
            return false;
        }
        return true;
    }

    std::string invalid = CharactersIn(config.NonWordChars, pattern, syntax == sxTag ? config.TagSearchSeparator : OptChar());
    if (!invalid.empty()) {
        message = "The following characters in the " + word + " are invalid:" + LineEnd + invalid;
        return false;
    }
    if (const char* control = UnmatchableControlChar(config, syntax, pattern)) {
        message = "The " + word + " holds an invalid control character (code " +
                  std::to_string(static_cast<unsigned char>(*control)) + ")";
        return false;
    }
    std::size_t tokens = 0;
    // The loop has no step of its own: NextPatternToken moves at forward, and an empty token ends
    // the count. Exactly MaxPatternTokens words still pass.
    for (std::size_t at = 0; !NextPatternToken(pattern, at, config.WildCardMatchWords).empty();)
        if (++tokens > MaxPatternTokens) {
            message = "The " + word + " holds more than " + std::to_string(MaxPatternTokens) + " words";
            return false;
        }
    // front() and back() are undefined on an empty string, hence the second condition. With '@' as
    // the wildcard, "@ mind" is refused and "made @ mind" is not.
    if (config.WildCardMatchWords && !pattern.empty()) {
        const char range = static_cast<char>(*config.WildCardMatchWords);
        if (pattern.front() == range || pattern.back() == range) {
            message = "You cannot begin or end a " + word + " with " + range;
            return false;
        }
    }
    // Comes last so that the question is put only for a pattern no other rule here refuses. The
    // result is still true, so callers must look at confirm as well.
    if (config.UseSkipEqualChars) {
        std::string skipping = CharactersIn(config.SkippingChars, pattern, OptChar());
        if (!skipping.empty()) {
            message = "There are skipping characters in the " + word + ":" + LineEnd + skipping + LineEnd +
                      "Continue anyway?";
            confirm = true;
        }
    }
    return true;
}

std::string DoubleWordRangeMessage(const ConcordConfig& config, TSearchSyntax syntax, const std::string& pattern,
                                   const std::string& word) {
    if (syntax == sxRegExp || !config.WildCardMatchWords) return {};
    // The count-and-character constructor, giving for example "@@". Wildcards with a space between
    // them, as in "@ @", do not match.
    const std::string twice(2, static_cast<char>(*config.WildCardMatchWords));
    if (pattern.find(twice) == std::string::npos) return {};
    return "You cannot specify " + twice + " in the " + word;
}

bool CheckTagSearchAvailable(const ConcordConfig& config, TSearchSyntax syntax, IMessages& messages) {
    if (syntax != sxTag || config.WordTag != wtNone) return true;
    messages.ShowError("You cannot use \"Tag Search\". Define \"Part of Speech Tags\" first.");
    return false;
}

bool CheckSearchPattern(const ConcordConfig& config, const TCharTables& tables, TSearchSyntax syntax,
                        const std::string& pattern, const std::string& word, IMessages& messages) {
    std::string message;
    bool confirm = false;
    if (!ValidatePattern(config, tables, syntax, pattern, word, message, confirm)) {
        messages.ShowError(message);
        return false;
    }
    // Answering No refuses without a further message. A Yes does not settle it, as the
    // doubled-wildcard test still follows.
    if (confirm && !messages.AskYesNo(message)) return false;
    std::string doubled = DoubleWordRangeMessage(config, syntax, pattern, word);
    if (!doubled.empty()) {
        messages.ShowError(doubled);
        return false;
    }
    return true;
}

std::vector<TBatchPattern> SplitBatchPatterns(TSearchSyntax syntax, std::vector<std::string>& lines) {
    std::vector<TBatchPattern> patterns;
    std::int32_t lineOffset = 0;
    for (std::string& line : lines) {
        // Trimming happens in the caller's list because the offsets count from the trimmed lines;
        // they fit the displayed text only if it is replaced by these lines.
        line = TrimSpaces(line);
        if (syntax == sxRegExp) {
            // Commas are not separators here, since an expression such as "a{1,2}" needs them.
            if (!line.empty()) patterns.push_back({line, lineOffset});
        } else {
            std::size_t at = 0;
            while (at < line.size()) {
                // For "cat, dog,,owl" this yields "cat" at 0, "dog" at 5 and "owl" at 10. A space
                // before a comma stays with its pattern: "cat , dog" gives "cat ".
                std::size_t comma = line.find(',', at);
                std::size_t end = comma == std::string::npos ? line.size() : comma;
                // A piece between two commas holds nothing to search for.
                if (end > at) patterns.push_back({line.substr(at, end - at), lineOffset + static_cast<std::int32_t>(at)});
                at = line.find_first_not_of(", ", end);
                if (at == std::string::npos) break;
            }
        }
        // The 2 stands for the CR LF between lines, and empty lines count too. After the 13
        // characters of "cat, dog,,owl" the next line starts at 15.
        lineOffset += static_cast<std::int32_t>(line.size()) + 2;
    }
    return patterns;
}

int CheckBatchPatterns(const ConcordConfig& config, const TCharTables& tables, TSearchSyntax syntax,
                       const std::vector<TBatchPattern>& patterns, IMessages& messages) {
    for (std::size_t i = 0; i < patterns.size(); ++i)
        if (!CheckSearchPattern(config, tables, syntax, patterns[i].Text, "search pattern", messages))
            return static_cast<int>(i);
    return -1;
}

std::string SyntaxExamplesText(const ConcordConfig& config, TSearchSyntax syntax) {
    // A special character that is not set becomes an empty string, since dereferencing an empty
    // optional is undefined; the example then reads "color".
    auto shown = [](const OptChar& c) { return c ? std::string(1, static_cast<char>(*c)) : std::string(); };
    if (syntax == sxRegExp) return "e.g. \"colou?r\", \"\\ba\\W\\w+\\Wof\\b\", \"(\\b[A-Z]\\w*\\W){2}\"";
    if (syntax == sxTag) {
        const std::string separator = shown(config.TagSearchSeparator);
        // With '_' as separator: "computer_ _NNS" and "run_VBN _N".
        return "e.g. \"computer" + separator + " " + separator + "NNS\", \"run" + separator + "VBN " + separator + "N\"";
    }
    return "e.g. \"colo" + shown(config.WildCard0or1) + "r\", \"a " + shown(config.WildCard0orMore) + " of\", \"thr" +
           shown(config.WildCardExactly1) + "w\", or \"made " + shown(config.WildCardMatchWords) + " mind\"";
}

void FillSearchRequest(TSearchRec& request, const TSearchDialogInput& input) {
    // The request may hold an earlier search, so each list and text is emptied before filling.
    // Names and patterns are pushed in pairs and keep matching indexes.
    request.PatternNames.clear();
    request.Patterns.clear();
    if (input.Batch) {
        for (const TBatchPattern& pattern : input.BatchPatterns) {
            request.PatternNames.push_back(pattern.Text);
            request.Patterns.push_back(pattern.Text);
        }
    } else {
        request.PatternNames.push_back(input.PatternText);
        request.Patterns.push_back(input.PatternText);
    }

    // Must be reset before FillSearchOptions, which only adds bits and would leave old flags
    // standing.
    request.SearchFlags = 0;
    request.HeadStart.clear();
    request.HeadStop.clear();
    request.TextStart.clear();
    request.TextStop.clear();
    request.HeadPattern.clear();
    request.LeftContext.clear();
    request.RightContext.clear();
    request.SkipCharsText.clear();
    // With this box unticked, the heading and context settings are ignored even if their own
    // switches are on.
    if (input.HeadingsContexts) {
        if (input.HeadingSearch) {
            request.SearchFlags |= sfHeadingSearch;
            request.HeadStart = input.HeadStart;
            request.HeadStop = input.HeadStop;
            request.TextStart = input.TextStart;
            request.TextStop = input.TextStop;
            request.HeadPattern = input.HeadPattern;
        }
        if (input.ContextSearch) {
            request.SearchFlags |= sfContextSearch;
            request.LeftContext = input.LeftContext;
            request.RightContext = input.RightContext;
        }
    }

    request.Syntax = input.Syntax;
    FillSearchOptions(request, input.SentenceMode, input.IgnoreCase, input.UseSkipEqualChars, input.SkippingChars);
}

void FillSearchOptions(TSearchRec& request, bool sentenceMode, bool ignoreCase, bool useSkipEqualChars,
                       const std::string& skippingChars) {
    if (sentenceMode) request.SearchFlags |= sfSentenceMode;
    // The flag has the opposite sense of the option: it is set when case is not ignored.
    if (!ignoreCase) request.SearchFlags |= sfCaseSensitive;
    if (useSkipEqualChars) {
        request.SearchFlags |= sfSkipEqual;
        request.SkipCharsText = skippingChars;
    }
}
