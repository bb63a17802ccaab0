/*
 * Splits command-line arguments into options and positional arguments, and checks option values.
 * Walk is the strict parser: it throws at the first bad option, and ParseArguments only stores
 * what it hands over. FirstPositional makes its own lenient pass with the same lookup helpers and
 * throws no usage error, because it may meet options its definitions lack. The number and format
 * checks run later, on the stored strings.
 */
#include "cli/CliOptions.h"

#include <functional>
#include <optional>

#include "concordance/AdvancedCollocation.h"

namespace {

// The result points into definitions, so it is valid only while that vector lives unchanged. Names
// must match in full; abbreviations are not found.
const TOptionDef* FindLong(const std::vector<TOptionDef>& definitions, const std::string& name) {
    for (const auto& option : definitions)
        if (option.LongName == name) return &option;
    return nullptr;
}

const TOptionDef* FindShort(const std::vector<TOptionDef>& definitions, char name) {
    for (const auto& option : definitions)
        if (option.ShortName != 0 && option.ShortName == name) return &option;
    return nullptr;
}

// A lone "-" is a positional argument. "--" passes this test too, so callers must handle it first.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Walks args, handing over each option with its value and each positional argument in order.
void Walk(const std::vector<std::string>& args, const std::vector<TOptionDef>& definitions,
          const std::function<void(const TOptionDef&, const std::string&)>& onOption,
          const std::function<void(const std::string&)>& onPositional) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // The inner loop advances the same index, so everything after "--" is positional, even
            // text starting with a dash.
            for (++i; i < args.size(); ++i) onPositional(args[i]);
            return;
        }
        if (!IsOption(arg)) {
            onPositional(arg);
            continue;
        }
        const TOptionDef* option = nullptr;
        std::string value;
        bool hasValue = false;
        if (arg.compare(0, 2, "--") == 0) {
            std::string name = arg.substr(2);
            std::size_t equals = name.find('=');
            // Only the first "=" splits: "--name=a=b" gives the value "a=b". An empty value after
            // "=" still counts as given, so the next argument is not consumed.
            if (equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
                hasValue = true;
            }
            option = FindLong(definitions, name);
            if (!option) throw EUsageError("unknown option: --" + name);
            if (!option->TakesValue && hasValue) throw EUsageError("option --" + name + " takes no value");
        } else {
            option = FindShort(definitions, arg[1]);
            if (!option) throw EUsageError(std::string("unknown option: -") + arg[1]);
            // The rest of the argument is the value: "-oout.txt" gives "out.txt". Flags can't be
            // joined, since text after a flag's letter is refused.
            if (arg.size() > 2) {
                if (!option->TakesValue) throw EUsageError(std::string("option -") + arg[1] + " takes no value");
                value = arg.substr(2);
                hasValue = true;
            }
        }
        if (option->TakesValue && !hasValue) {
            if (i + 1 >= args.size()) throw EUsageError("option --" + option->LongName + " needs a value");
            // The next argument is taken as it stands, even if it starts with a dash, and the loop
            // then skips it.
            value = args[++i];
        }
        onOption(*option, value);
    }
}

}  // namespace

// An option given with an empty value returns that empty text, not the fallback.
std::string TParsedArguments::Value(const std::string& name, const std::string& fallback) const {
    auto found = Options.find(name);
    return found == Options.end() || found->second.empty() ? fallback : found->second.back();
}

// Values are filed under the long name, so short and long spellings share one list: after "-o a
// --output=b", Value("output") returns "b".
TParsedArguments ParseArguments(const std::vector<std::string>& args, const std::vector<TOptionDef>& definitions) {
    TParsedArguments parsed;
    Walk(
        args, definitions, [&](const TOptionDef& option, const std::string& value) { parsed.Options[option.LongName].push_back(value); },
        [&](const std::string& arg) { parsed.Positional.push_back(arg); });
    return parsed;
}

std::string FirstPositional(const std::vector<std::string>& args, const std::vector<TOptionDef>& definitions) {
    // Options of a sub-command are not known yet: skip anything that looks like an option, and the
    // value of a known option that takes one.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") return i + 1 < args.size() ? args[i + 1] : std::string();
        if (!IsOption(arg)) return arg;
        if (arg.compare(0, 2, "--") == 0 && arg.find('=') == std::string::npos) {
            const TOptionDef* option = FindLong(definitions, arg.substr(2));
            // Steps over the separate value so that it isn't mistaken for the positional argument.
            // The "=" form carries its value itself and needs no skip, as do short options longer
            // than two characters.
            if (option && option->TakesValue) ++i;
        } else if (arg.compare(0, 2, "--") != 0 && arg.size() == 2) {
            const TOptionDef* option = FindShort(definitions, arg[1]);
            if (option && option->TakesValue) ++i;
        }
    }
    return "";
}

// Both bounds are allowed values. Text that WholeNumber rejects and a number out of range give the
// same error.
long long ParseNumber(const std::string& option, const std::string& text, long long least, long long greatest) {
    const std::optional<long long> value = WholeNumber(text);
    if (!value || *value < least || *value > greatest)
        throw EUsageError("--" + option + ": expected a number from " + std::to_string(least) + " to " +
                          std::to_string(greatest) + ", got '" + text + "'");
    return *value;
}

bool TsvFormatChosen(const TParsedArguments& arguments) {
    if (!arguments.Has("format")) return false;
    const std::string format = arguments.Value("format");
    if (format != "text" && format != "tsv") throw EUsageError("--format: expected text or tsv, got '" + format + "'");
    return format == "tsv";
}

void RequireTsvFormat(const TParsedArguments& arguments, const std::string& command) {
    // TsvFormatChosen also returns false when the option is absent, so Has must be asked first;
    // otherwise leaving out --format would be refused.
    if (arguments.Has("format") && !TsvFormatChosen(arguments))
        throw EUsageError("--format: " + command + " writes tab-separated rows only (tsv)");
}
