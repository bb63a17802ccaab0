#include "cli/CliOptions.h"

#include <functional>

namespace {

const TOptionSpec* FindLong(const std::vector<TOptionSpec>& specs, const std::string& name) {
    for (const auto& spec : specs)
        if (spec.LongName == name) return &spec;
    return nullptr;
}

const TOptionSpec* FindShort(const std::vector<TOptionSpec>& specs, char name) {
    for (const auto& spec : specs)
        if (spec.ShortName != 0 && spec.ShortName == name) return &spec;
    return nullptr;
}

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Walks args, handing over each option with its value and each positional argument in order.
void Walk(const std::vector<std::string>& args, const std::vector<TOptionSpec>& specs,
          const std::function<void(const TOptionSpec&, const std::string&)>& onOption,
          const std::function<void(const std::string&)>& onPositional) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            for (++i; i < args.size(); ++i) onPositional(args[i]);
            return;
        }
        if (!IsOption(arg)) {
            onPositional(arg);
            continue;
        }
        const TOptionSpec* spec = nullptr;
        std::string value;
        bool hasValue = false;
        if (arg.compare(0, 2, "--") == 0) {
            std::string name = arg.substr(2);
            std::size_t equals = name.find('=');
            if (equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
                hasValue = true;
            }
            spec = FindLong(specs, name);
            if (!spec) throw EUsageError("unknown option: --" + name);
            if (!spec->TakesValue && hasValue) throw EUsageError("option --" + name + " takes no value");
        } else {
            spec = FindShort(specs, arg[1]);
            if (!spec) throw EUsageError(std::string("unknown option: -") + arg[1]);
            if (arg.size() > 2) {
                if (!spec->TakesValue) throw EUsageError(std::string("option -") + arg[1] + " takes no value");
                value = arg.substr(2);
                hasValue = true;
            }
        }
        if (spec->TakesValue && !hasValue) {
            if (i + 1 >= args.size()) throw EUsageError("option --" + spec->LongName + " needs a value");
            value = args[++i];
        }
        onOption(*spec, value);
    }
}

}  // namespace

std::string TParsedArguments::Value(const std::string& name, const std::string& fallback) const {
    auto found = Options.find(name);
    return found == Options.end() || found->second.empty() ? fallback : found->second.back();
}

TParsedArguments ParseArguments(const std::vector<std::string>& args, const std::vector<TOptionSpec>& specs) {
    TParsedArguments parsed;
    Walk(
        args, specs, [&](const TOptionSpec& spec, const std::string& value) { parsed.Options[spec.LongName].push_back(value); },
        [&](const std::string& arg) { parsed.Positional.push_back(arg); });
    return parsed;
}

std::string FirstPositional(const std::vector<std::string>& args, const std::vector<TOptionSpec>& specs) {
    // Options of a sub-command are not known yet: skip anything that looks like an option, and the
    // value of a known option that takes one.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") return i + 1 < args.size() ? args[i + 1] : std::string();
        if (!IsOption(arg)) return arg;
        if (arg.compare(0, 2, "--") == 0 && arg.find('=') == std::string::npos) {
            const TOptionSpec* spec = FindLong(specs, arg.substr(2));
            if (spec && spec->TakesValue) ++i;
        } else if (arg.compare(0, 2, "--") != 0 && arg.size() == 2) {
            const TOptionSpec* spec = FindShort(specs, arg[1]);
            if (spec && spec->TakesValue) ++i;
        }
    }
    return "";
}
