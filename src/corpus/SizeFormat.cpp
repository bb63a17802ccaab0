/*
 * Turns byte sizes and word counts into display text. Byte sizes are scaled to a unit and use a
 * point in every locale, while word counts are grouped in threes with a separator taken from the
 * user's locale. That separator is looked up through ICU once per locale name and then kept in a
 * map under a mutex, so threads may format at the same time.
 */
#include "corpus/SizeFormat.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace {

// "12.34": hundredths written with a point, whatever the C library's locale says.
std::string TwoDecimals(std::int64_t size, std::int64_t unit) {
    // Rounding happens once, on whole hundredths: 1536 bytes over 1024 gives 150, hence "1.50".
    long long hundredths = std::llround(static_cast<long double>(size) * 100.0L / unit);
    std::string fraction = std::to_string(hundredths % 100);
    if (fraction.size() < 2) fraction.insert(0, "0");
    return std::to_string(hundredths / 100) + "." + fraction;
}

// The user's numeric locale as the environment names it ("de_DE.UTF-8" -> "de_DE").
std::string NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset, so the next one decides.
        if (value && *value) {
            std::string name = value;
            name = name.substr(0, name.find_first_of(".@"));
            if (name == "C" || name == "POSIX" || name.empty()) return "en_US";
            return name;
        }
    }
    return "en_US";
}

// The grouping separator as one 8-bit character: an ASCII separator as it is, a space-like one as
// the no-break space all the program's code pages share at 0xA0, an apostrophe-like one as "'".
std::string SeparatorFor(const std::string& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icu::Locale(localeName.c_str()), status);
    if (U_FAILURE(status)) return ",";
    icu::UnicodeString text = symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    if (text.isEmpty()) return "";
    UChar32 c = text.char32At(0);
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    if (u_charType(c) == U_SPACE_SEPARATOR) return "\xA0";
    if (c == 0x2019 || c == 0x02BC) return "'";
    return ",";
}

std::string ThousandsSeparator() {
    static std::mutex guard;
    static std::map<std::string, std::string> known;
    // The environment is read on each call, so a changed locale name gets its own map entry.
    std::string name = NumericLocaleName();
    std::lock_guard<std::mutex> lock(guard);
    auto found = known.find(name);
    if (found == known.end()) found = known.emplace(name, SeparatorFor(name)).first;
    return found->second;
}

}  // namespace

std::string FormatByteSize(std::int64_t size, bool withUnit) {
    if (size < 0) return "";
    std::string number;
    std::string unit;
    if (size < 1024) {
        number = std::to_string(size);
        unit = "byte";
    } else if (size > 1048575) {
        number = TwoDecimals(size, 1048576);
        unit = "mbyte";
    } else {
        number = TwoDecimals(size, 1024);
        unit = "kbyte";
    }
    // Only a size of 1 yields "1"; 1024 gives "1.00 kbytes", with the plural.
    if (number != "1") unit += "s";
    return withUnit ? number + " " + unit : number;
}

std::string FormatWordCount(std::int64_t count) {
    std::string digits = std::to_string(count < 0 ? -count : count);
    std::string separator = ThousandsSeparator();
    std::string number;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 is split
        // before 2 and before 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) number += separator;
        number += digits[i];
    }
    // The sign is added after grouping, so it is not counted as a digit.
    if (count < 0) number.insert(0, "-");
    return number + (number == "1" ? " word" : " words");
}
