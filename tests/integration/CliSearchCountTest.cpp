// Hit counts of kwixel-cli search over the sample corpus against a counter written here from the
// documented word and wildcard rules alone: a word is a maximal run of bytes that are not
// delimiters (control bytes, space, the 25 default delimiters, the four wildcards), case is
// ignored, '*' stands for zero or more characters, '%' for zero or one, '?' for exactly one, '@'
// for two to five words; an attempt starts at every word, a match resumes after its last word.
// Tag search pairs each word with the "/tag" joined to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/CliRun.h"

using namespace clirun;

namespace {

bool Delimiter(unsigned char c, bool slashIsTag = false) {
    static const std::string others = ".,;:!#$^&()[]{}<>+=/\\|`~\"*%?@";
    if (c <= 32) return true;
    if (slashIsTag && c == '/') return false;
    return others.find(static_cast<char>(c)) != std::string::npos;
}

std::string Lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether word w matches the wildcard pattern p, whole.
bool Glob(const std::string& p, std::size_t pi, const std::string& w, std::size_t wi) {
    if (pi == p.size()) return wi == w.size();
    char c = p[pi];
    if (c == '*') {
        for (std::size_t k = wi; k <= w.size(); ++k)
            if (Glob(p, pi + 1, w, k)) return true;
        return false;
    }
    if (c == '%') return Glob(p, pi + 1, w, wi) || (wi < w.size() && Glob(p, pi + 1, w, wi + 1));
    if (wi == w.size()) return false;
    if (c != '?' && c != w[wi]) return false;
    return Glob(p, pi + 1, w, wi + 1);
}
bool Glob(const std::string& pattern, const std::string& word) { return Glob(pattern, 0, word, 0); }

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (unsigned char c : text) {
        if (Delimiter(c)) {
            if (!word.empty()) words.push_back(Lower(word));
            word.clear();
        } else {
            word += static_cast<char>(c);
        }
    }
    if (!word.empty()) words.push_back(Lower(word));
    return words;
}

std::vector<std::string> Tokens(const std::string& pattern) {
    std::vector<std::string> tokens;
    std::string token;
    for (char c : pattern + " ") {
        if (c == ' ') {
            if (!token.empty()) tokens.push_back(Lower(token));
            token.clear();
        } else {
            token += c;
        }
    }
    return tokens;
}

// The end (one past the last word) of a match of tokens[t...] starting at word pos, or -1.
long MatchAt(const std::vector<std::string>& words, std::size_t pos, const std::vector<std::string>& tokens,
             std::size_t t) {
    if (t == tokens.size()) return static_cast<long>(pos);
    if (tokens[t] == "@") {
        for (std::size_t between = 2; between <= 5 && pos + between <= words.size(); ++between) {
            if (t + 1 == tokens.size()) return static_cast<long>(pos + between);
            long end = MatchAt(words, pos + between, tokens, t + 1);
            if (end >= 0) return end;
        }
        return -1;
    }
    if (pos >= words.size() || !Glob(tokens[t], words[pos])) return -1;
    return MatchAt(words, pos + 1, tokens, t + 1);
}

long CountMatches(const std::vector<std::string>& words, const std::vector<std::string>& tokens) {
    long count = 0;
    for (std::size_t i = 0; i < words.size();) {
        long end = MatchAt(words, i, tokens, 0);
        if (end >= 0) {
            ++count;
            i = static_cast<std::size_t>(end);
        } else {
            ++i;
        }
    }
    return count;
}

std::vector<std::string> SortedFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

long CountInFolder(const std::string& folder, const std::string& pattern) {
    static std::vector<std::vector<std::string>> fileWords;
    if (fileWords.empty())
        for (const auto& file : SortedFiles(folder)) fileWords.push_back(Words(ReadWholeFile(file)));
    long count = 0;
    for (const auto& words : fileWords) count += CountMatches(words, Tokens(pattern));
    return count;
}

long CliCount(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"search", "--no-settings", "--count"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    TRunResult run = RunCli(all);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    return run.Out.empty() ? -1 : std::stol(run.Out);
}

// A token of tagged text: a word, or a "/tag" (its text without the slash).
struct TTagToken {
    bool IsTag = false;
    std::string Text;
};

std::vector<TTagToken> TagTokens(const std::string& text) {
    std::vector<TTagToken> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '/') {
            // A tag runs from its slash to the next delimiter; further slashes belong to it.
            std::size_t end = i + 1;
            while (end < text.size() && !Delimiter(static_cast<unsigned char>(text[end]), true)) ++end;
            tokens.push_back({true, Lower(text.substr(i + 1, end - i - 1))});
            i = end;
        } else if (Delimiter(c, true)) {
            ++i;
        } else {
            std::size_t end = i;
            while (end < text.size() && text[end] != '/' && !Delimiter(static_cast<unsigned char>(text[end]), true)) ++end;
            tokens.push_back({false, Lower(text.substr(i, end - i))});
            i = end;
        }
    }
    return tokens;
}

// Word-and-tag pairs matching (wordPattern, tagPattern); an empty tag pattern asks for no tag (or
// an empty one), "*" takes a word with or without a tag. A pair needs a token after its word.
long CountTagPairs(const std::vector<TTagToken>& tokens, const std::string& wordPattern, const std::string& tagPattern) {
    long count = 0;
    std::size_t k = 0;
    while (k < tokens.size()) {
        if (tokens[k].IsTag) {
            ++k;
            continue;
        }
        bool tagged = k + 1 < tokens.size() && tokens[k + 1].IsTag;
        if (!Glob(wordPattern, tokens[k].Text)) {
            k += tagged ? 2 : 1;
            continue;
        }
        if (k + 1 >= tokens.size()) break;
        if (!tagged) {
            if (tagPattern.empty() || tagPattern == "*") ++count;
            ++k;
            continue;
        }
        const std::string& tag = tokens[k + 1].Text;
        if (tagPattern.empty() ? tag.empty() : Glob(tagPattern, tag)) ++count;
        k += 2;
    }
    return count;
}

long CountTagPairsInFolder(const std::string& folder, const std::string& wordPattern, const std::string& tagPattern) {
    static std::vector<std::vector<TTagToken>> fileTokens;
    if (fileTokens.empty())
        for (const auto& file : SortedFiles(folder)) fileTokens.push_back(TagTokens(ReadWholeFile(file)));
    long count = 0;
    for (const auto& tokens : fileTokens) count += CountTagPairs(tokens, wordPattern, tagPattern);
    return count;
}

}  // namespace

TEST(CliSearchCount, IndependentCounterFollowsTheRules) {
    // The counter itself on a text whose answers can be read off by hand.
    std::vector<std::string> words = Words("Color, colour; COLR. throw threw thrw (a big of) made up his mind");
    struct TCase {
        const char* Pattern;
        long Count;
    } cases[] = {{"colo%r", 2}, {"col%r", 2}, {"thr?w", 2}, {"a * of", 1}, {"made @ mind", 1}, {"*", 13}, {"*ow", 1}};
    for (const auto& c : cases) EXPECT_EQ(CountMatches(words, Tokens(c.Pattern)), c.Count) << c.Pattern;
    EXPECT_EQ(CountMatches(Words("made his mind made it clear in her own mind"), Tokens("made @ mind")), 1);
    EXPECT_EQ(CountMatches(Words("x a b c d e f x"), Tokens("x @ x")), 0);
}

TEST(CliSearchCount, PlainBrownCountsMatchTheDocumentedRules) {
    std::string plain = BrownFolder("plain");
    if (!std::filesystem::is_directory(plain)) FAIL() << "the sample corpus is missing under data/brown/: scripts/setup.sh installs it";
    for (const char* pattern : {"the", "colo%r", "thr?w", "a * of", "made @ mind", "*ing"}) {
        long expected = CountInFolder(plain, pattern);
        EXPECT_GT(expected, 0) << pattern;
        EXPECT_EQ(CliCount({pattern, plain}), expected) << pattern;
    }
}

// Brown writes punctuation as "./." and "``/``", whose tag text is empty: such a tag must not be
// taken for the end of the text (EmptyTagIsNoEndOfText shows it small).
TEST(CliSearchCount, TaggedBrownPairsWordsWithTheirJoinedTags) {
    std::string tagged = BrownFolder("tagged");
    if (!std::filesystem::is_directory(tagged)) FAIL() << "the sample corpus is missing under data/brown/: scripts/setup.sh installs it";
    struct TCase {
        const char* Pattern;
        const char* Word;
        const char* Tag;
    } cases[] = {{"run&VB*", "run", "vb*"}, {"&NN", "*", "nn"}, {"**", "*", ""}};
    for (const auto& c : cases) {
        long expected = CountTagPairsInFolder(tagged, c.Word, c.Tag);
        EXPECT_GT(expected, 0) << c.Pattern;
        EXPECT_EQ(CliCount({"--syntax", "tag", "--pos-delimiter", "/", c.Pattern, tagged}), expected) << c.Pattern;
    }
}

TEST(CliSearchCount, EmptyTagIsNoEndOfText) {
    TTestFolder folder;
    std::string file = folder.Write("t.txt", "the/at end/nn ./. a/at dog/nn ran/vbd\r\n");
    EXPECT_EQ(CliCount({"--syntax", "tag", "--pos-delimiter", "/", "&NN", file}), 2);
}

// Word and tag parts as the pattern compiler splits them: "&NN" is ("*", "nn"), "run" and "run&"
// are ("run", "*"), "**" is ("*", no tag).
TEST(CliSearchCount, TagPatternsOnASmallText) {
    TTestFolder folder;
    std::string text = "They run/vb , It ran/vbd fast/rb ; A run/nn and run/vbd run/vbn run ok/jj run\r\n";
    std::string file = folder.Write("t.txt", text);
    struct TCase {
        const char* Pattern;
        const char* Word;
        const char* Tag;
        long Count;
    } cases[] = {
        {"run&VB*", "run", "vb*", 3},  // vb, vbd, vbn; not nn
        {"run", "run", "*", 5},        // with or without a tag; the last word has no token after it
        {"run&", "run", "*", 5},
        {"&NN", "*", "nn", 1},
        {"**", "*", "", 5},  // They, It, A, and, the "run" before "ok": no tag
        {"ran&VBD", "ran", "vbd", 1},
        {"RUN&vbd", "run", "vbd", 1},
    };
    std::vector<TTagToken> tokens = TagTokens(text);
    for (const auto& c : cases) {
        EXPECT_EQ(CountTagPairs(tokens, c.Word, c.Tag), c.Count) << c.Pattern;
        EXPECT_EQ(CliCount({"--syntax", "tag", "--pos-delimiter", "/", c.Pattern, file}), c.Count) << c.Pattern;
    }
}
