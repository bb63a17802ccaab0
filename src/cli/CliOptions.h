// GNU-style command-line parsing for kwixel-cli: long options "--name" and "--name=value", short
// options "-x", "-xVALUE" and "-x VALUE", options anywhere among the arguments, and "--" ending
// the options. Each sub-command declares the options it takes; anything else is a usage error.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// Bad usage: the caller prints the text and a hint to "--help" and exits with status 2.
class EUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TOptionDef {
    std::string LongName;  // without "--"
    char ShortName = 0;    // 0: none
    bool TakesValue = false;
};

struct TParsedArguments {
    // Every value given to an option, by its long name, in order (a flag records one empty value).
    std::map<std::string, std::vector<std::string>> Options;
    std::vector<std::string> Positional;

    bool Has(const std::string& name) const { return Options.count(name) != 0; }
    // The last value of an option, or fallback when it was not given.
    std::string Value(const std::string& name, const std::string& fallback = "") const;
};

// Parses args (without the program name) against definitions; throws EUsageError for an unknown option,
// a missing value or a value given to an option that takes none.
TParsedArguments ParseArguments(const std::vector<std::string>& args, const std::vector<TOptionDef>& definitions);

// The first argument that is not an option or an option's value, under definitions; empty when none.
// Used to find the sub-command before its own options are known.
std::string FirstPositional(const std::vector<std::string>& args, const std::vector<TOptionDef>& definitions);

// The value of option as a whole decimal number in [least, greatest]; else EUsageError naming the
// option and the range.
long long ParseNumber(const std::string& option, const std::string& text, long long least, long long greatest);

// --format text|tsv: true for tsv, false for text or when it is not given; else EUsageError.
bool TsvFormatChosen(const TParsedArguments& arguments);
// For the commands that write only tab-separated rows: --format may be given, but only as tsv.
void RequireTsvFormat(const TParsedArguments& arguments, const std::string& command);
