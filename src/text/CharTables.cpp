#include "text/CharTables.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include "platform/CodePage.h"
#include "text/Language.h"

// The collators of one language and the code page's bytes as UTF-16, for CompareTextLocale. The
// collators are opened by the first comparison (most runs compare nothing, and opening one loads
// the locale's collation data), once, also when several threads ask at the same time.
class TCollatorCache {
public:
    TCollatorCache() = default;
    TCollatorCache(const std::string& locale, const TCodePage& codePage) : locale(locale) {
        for (int c = 0; c < 256; ++c) {
            char32_t codePoint = codePage.ToCodePoint(static_cast<unsigned char>(c));
            // Every code point of the single-byte pages served here lies in the basic plane.
            units[c] = codePoint == TCodePage::NoCodePoint || codePoint > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(codePoint);
        }
    }
    ~TCollatorCache() { Close(); }
    TCollatorCache(const TCollatorCache&) = delete;
    TCollatorCache& operator=(const TCollatorCache&) = delete;

    const UCollator* Collator(bool ignoreCase) const {
        std::call_once(opened, [this] { Open(); });
        return ignoreCase ? withoutCase : withCase;
    }

    // text as UTF-16 in out (sized by the caller to text.size()).
    void Convert(std::string_view text, UChar* out) const {
        for (std::size_t i = 0; i < text.size(); ++i) out[i] = units[static_cast<unsigned char>(text[i])];
    }

private:
    // Without a locale (the tables before their first rebuild) there are no collators.
    void Open() const {
        if (locale.empty()) return;
        UErrorCode status = U_ZERO_ERROR;
        withCase = ucol_open(locale.c_str(), &status);
        if (U_FAILURE(status)) Close();
        status = U_ZERO_ERROR;
        withoutCase = withCase ? ucol_open(locale.c_str(), &status) : nullptr;
        if (U_FAILURE(status)) Close();
        if (withoutCase) {
            // Secondary strength: base letters and accents count, case does not.
            ucol_setStrength(withoutCase, UCOL_SECONDARY);
        }
    }

    void Close() const {
        if (withCase) ucol_close(withCase);
        if (withoutCase) ucol_close(withoutCase);
        withCase = withoutCase = nullptr;
    }

    std::string locale;
    mutable std::once_flag opened;
    mutable UCollator* withCase = nullptr;
    mutable UCollator* withoutCase = nullptr;
    std::array<char16_t, 256> units{};
};

namespace {

constexpr std::uint16_t sfAlphaFlag = 0x100;

// The character-type-1 answer for one code point.
std::uint16_t ClassifyCodePoint(char32_t codePoint) {
    if (codePoint == TCodePage::NoCodePoint) return 0;
    const UChar32 cp = static_cast<UChar32>(codePoint);
    std::uint16_t flags = 0;
    const bool upper = u_isUUppercase(cp);
    const bool lower = u_isULowercase(cp);
    const bool alpha = u_isUAlphabetic(cp);
    const bool digit = u_isdigit(cp);
    const bool space = (cp >= 0x09 && cp <= 0x0D) || u_isJavaSpaceChar(cp);
    const bool control = u_charType(cp) == U_CONTROL_CHAR;
    if (upper) flags |= cbUpper;
    if (lower) flags |= cbLower;
    if (alpha) flags |= sfAlphaFlag;
    if (digit) flags |= cbDigit;
    if (space) flags |= cbSpace;
    if (u_isblank(cp)) flags |= cbBlank;
    if (control) flags |= cbControl;
    if (cp < 0x80 && std::isxdigit(static_cast<int>(cp))) flags |= cbXDigit;
    // Every other visible character is punctuation, symbols included. The byte table has no bit
    // for a letter without case; such a letter is classed with punctuation too, which the
    // delimiter adjustment turns into a word character unless the user made it a delimiter.
    if (!upper && !lower && !digit && !space && !control &&
        (u_isgraph(cp) || u_charType(cp) == U_FORMAT_CHAR))
        flags |= cbPunct;
    return flags;
}

unsigned char MapCase(const TCodePage& codePage, unsigned char c, bool toLower) {
    char32_t codePoint = codePage.ToCodePoint(c);
    if (codePoint == TCodePage::NoCodePoint) return c;
    UChar32 mapped = toLower ? u_tolower(static_cast<UChar32>(codePoint)) : u_toupper(static_cast<UChar32>(codePoint));
    int byte = codePage.FromCodePoint(static_cast<char32_t>(mapped));
    return byte < 0 ? c : static_cast<unsigned char>(byte);
}

int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1
                                                        : 0; }

std::string_view UpToNul(std::string_view text) {
    std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

const char* const DefaultNonWordChars = ".,;:!#$^&()[]{}<>+=/\\|`~\"";

TCharTables::TCharTables() : collators(std::make_unique<TCollatorCache>()) {
    for (int c = 0; c < 256; ++c) {
        TranslateTable[c] = lowerMap[c] = upperMap[c] = static_cast<unsigned char>(c);
    }
    TCharTableOptions startOptions;
    startOptions.NonWordChars = DefaultNonWordChars;
    startOptions.IgnoreCase = false;
    startOptions.UseSkipEqualChars = false;
    RebuildCharTables(DefaultLanguageId, startOptions);
}

TCharTables::~TCharTables() = default;

bool TCharTables::RebuildCharTables(std::uint16_t newLanguageId, const TCharTableOptions& config) {
    const TLangMap* language = FindLanguage(newLanguageId);
    if (!language) return false;
    std::unique_ptr<TCodePage> page;
    try {
        page = std::make_unique<TCodePage>(language->CodePage);
    } catch (const ECodePageError&) {
        return false;  // the tables keep what they had
    }

    std::array<std::uint16_t, 256> flags{};
    TByteTable lower{}, upper{};
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<unsigned char>(c);
        flags[c] = ClassifyCodePoint(page->ToCodePoint(code));
        lower[c] = MapCase(*page, code, true);
        upper[c] = MapCase(*page, code, false);
    }

    // Declared delimiters are punctuation and nothing else; punctuation the user did not declare a
    // delimiter counts as a letter of both cases.
    TCharSet delimiters;
    for (char ch : config.NonWordChars) delimiters.set(static_cast<unsigned char>(ch));
    TByteTable classes{};
    for (int c = 0; c < 256; ++c) {
        auto bits = static_cast<unsigned char>(flags[c] & 0xFF);
        if (delimiters.test(c)) bits = cbPunct;
        else if (bits & cbPunct) bits = cbUpper | cbLower;
        classes[c] = bits;
    }

    TByteTable syntax{};
    for (int c = 0; c < 256; ++c) {
        unsigned char bits = 0;
        if ((classes[c] & (cbDigit | cbUpper | cbLower)) || c == '_') bits |= wsWord;
        if (classes[c] & (cbSpace | cbBlank)) bits |= wsSpace;
        if (classes[c] & cbDigit) bits |= wsDigit;
        syntax[c] = bits;
    }

    languageId = newLanguageId;
    codePage = language->CodePage;
    systemFlags = flags;
    lowerMap = lower;
    upperMap = upper;
    CharClassTable = classes;
    WordSyntaxTable = syntax;
    collators = std::make_unique<TCollatorCache>(language->Locale, *page);
    RebuildTranslateTable(config);
    return true;
}

void TCharTables::RebuildTranslateTable(const TCharTableOptions& config) {
    TByteTable table{};
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<unsigned char>(c);
        table[c] = config.IgnoreCase && (CharClassTable[c] & cbUpper) ? LowerChar(code) : code;
    }
    if (config.UseSkipEqualChars) {
        // Groups apply in order, so a later group wins for a code two groups share.
        for (const TCharSet& group : config.EqualCharGroups) {
            int lowest = -1;
            for (int c = 0; c < 256 && lowest < 0; ++c)
                if (group.test(c)) lowest = c;
            if (lowest < 0) continue;  // an empty group stands for nothing
            unsigned char representative = static_cast<unsigned char>(lowest);
            if (config.IgnoreCase) representative = LowerChar(representative);
            for (int c = 0; c < 256; ++c) {
                if (!group.test(c)) continue;
                table[c] = representative;
                if (config.IgnoreCase) {
                    if (unsigned char counterpart = CaseCounterpart(static_cast<unsigned char>(c)))
                        table[counterpart] = representative;
                }
            }
        }
    }
    TranslateTable = table;
}

unsigned char TCharTables::CaseCounterpart(unsigned char c) const {
    if (CharClassTable[c] & cbUpper) return LowerChar(c);
    if (CharClassTable[c] & cbLower) return UpperChar(c);
    return 0;
}

std::string TCharTables::LowerCaseText(std::string_view text) const {
    std::string result(text);
    LowerCaseInPlace(result);
    return result;
}

void TCharTables::LowerCaseInPlace(std::string& text) const {
    for (char& ch : text) ch = static_cast<char>(LowerChar(static_cast<unsigned char>(ch)));
}

void TCharTables::LowerCaseInPlace(char* text) const {
    for (; *text; ++text) *text = static_cast<char>(LowerChar(static_cast<unsigned char>(*text)));
}

int TCharTables::CompareTextLocale(std::string_view a, std::string_view b, bool ignoreCase) const {
    a = UpToNul(a);
    b = UpToNul(b);
    const UCollator* collator = collators ? collators->Collator(ignoreCase) : nullptr;
    if (!collator) {
        // Without a collator the order is that of the bytes (after case folding when asked), so
        // sorting still gives a consistent order rather than a failure code.
        if (!ignoreCase) return Sign(a.compare(b));
        return Sign(LowerCaseText(a).compare(LowerCaseText(b)));
    }
    // Words and keys are short: convert on the stack, and on the heap only for long texts.
    constexpr std::size_t stackUnits = 512;
    UChar stackA[stackUnits], stackB[stackUnits];
    std::u16string heapA, heapB;
    UChar* unitsA = stackA;
    UChar* unitsB = stackB;
    if (a.size() > stackUnits) {
        heapA.resize(a.size());
        unitsA = reinterpret_cast<UChar*>(heapA.data());
    }
    if (b.size() > stackUnits) {
        heapB.resize(b.size());
        unitsB = reinterpret_cast<UChar*>(heapB.data());
    }
    collators->Convert(a, unitsA);
    collators->Convert(b, unitsB);
    UCollationResult result = ucol_strcoll(collator, unitsA, static_cast<int32_t>(a.size()), unitsB, static_cast<int32_t>(b.size()));
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1
                                                             : 0;
}

std::string TCharTables::CollationKey(std::string_view text, bool ignoreCase) const {
    text = UpToNul(text);
    const UCollator* collator = collators ? collators->Collator(ignoreCase) : nullptr;
    if (!collator) return ignoreCase ? LowerCaseText(text) : std::string(text);
    std::u16string units(text.size(), u'\0');
    collators->Convert(text, reinterpret_cast<UChar*>(units.data()));
    const auto length = static_cast<int32_t>(units.size());
    // Keys of short words fit the first try; a longer one is asked for again at the size told.
    std::string key(64, '\0');
    int32_t needed = ucol_getSortKey(collator, reinterpret_cast<const UChar*>(units.data()), length,
                                     reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.assign(static_cast<std::size_t>(needed), '\0');
        needed = ucol_getSortKey(collator, reinterpret_cast<const UChar*>(units.data()), length,
                                 reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    }
    // The key ends with a zero byte, which every key has and which orders nothing.
    key.resize(static_cast<std::size_t>(std::max(needed - 1, 0)));
    return key;
}
