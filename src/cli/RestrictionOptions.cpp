/*
 * Turns the heading, context and sentence options of a command line into fields of the job's
 * search request and settings of the program. The group's apply function takes the sentence
 * settings first, rebuilds the character tables when a heading or left context pattern is given,
 * and then fills the heading and the context part. Each of these two stores its patterns, checks
 * them and only then raises its bit in SearchFlags. Contradictory or incomplete combinations end
 * in EUsageError before the search starts.
 */
#include "cli/RestrictionOptions.h"

#include <algorithm>

#include "app/Program.h"
#include "base/Errors.h"
#include "search/Headings.h"
#include "search/PatternValidation.h"
#include "search/SentenceExceptionWords.h"
#include "text/CharTables.h"

namespace {

// Counted together in ApplyHeadingOptions: without --heading all four must be given, with it none
// may be.
const char* const DelimiterOptions[4] = {"heading-start", "heading-stop", "text-start", "text-stop"};

// Checks a heading or context pattern as the search dialog does; a question is asked, a refusal
// ends the job with its message.
void CheckRestrictionPattern(Program& program, const std::string& pattern, const std::string& word) {
    std::string message;
    bool confirm = false;
    TSearchSyntax syntax = ChosenSyntax(program.Config);
    if (!ValidatePattern(program.Config, *program.CharTables, syntax, pattern, word, message, confirm))
        throw EKwixelError(message);
    // ValidatePattern can accept a pattern and still set confirm, with the question left in
    // message; answering No ends the run by EAbort.
    if (confirm && !program.Ui.Messages->AskYesNo(message)) throw EAbort();
}

// Refuses an option that was given with an empty text, such as --left "", which Has alone would
// let through.
std::string NonEmptyValue(const TParsedArguments& arguments, const std::string& option) {
    std::string value = arguments.Value(option);
    if (value.empty()) throw EUsageError("--" + option + ": no text given");
    return value;
}

void ApplyHeadingOptions(TSearchJob& job, const TParsedArguments& arguments) {
    Program& program = job.Prog;
    bool named = arguments.Has("heading");
    int direct = 0;
    // Two of the four delimiter options give direct = 2, which fails the test for four below;
    // --heading with even one of them is refused before that.
    for (const char* option : DelimiterOptions) direct += arguments.Has(option) ? 1 : 0;
    bool pattern = arguments.Has("heading-pattern");
    if (!named && direct == 0 && !pattern) return;
    if (named && direct > 0) throw EUsageError("--heading and the delimiter options exclude each other");
    if (!named && direct < 4)
        throw EUsageError("a heading search needs --heading NAME, or all of --heading-start, --heading-stop, "
                          "--text-start and --text-stop");
    if (!pattern) throw EUsageError("a heading search needs --heading-pattern P");

    TSearchRec& request = job.Request;
    if (named) {
        std::string name = arguments.Value("heading");
        const THeadRecord* record = program.Headings.Headings.FindHeading(*program.CharTables, name);
        if (!record) throw EUsageError("--heading: no heading named '" + name + "' in the settings");
        request.HeadStart = record->HeadStart;
        request.HeadStop = record->HeadStop;
        request.TextStart = record->TextStart;
        request.TextStop = record->TextStop;
    } else {
        request.HeadStart = NonEmptyValue(arguments, "heading-start");
        request.HeadStop = NonEmptyValue(arguments, "heading-stop");
        request.TextStart = NonEmptyValue(arguments, "text-start");
        request.TextStop = NonEmptyValue(arguments, "text-stop");
    }
    request.HeadPattern = NonEmptyValue(arguments, "heading-pattern");
    CheckRestrictionPattern(program, request.HeadPattern, "heading pattern");
    // The flag is set last, so a pattern that is refused above leaves the request without a
    // heading search.
    request.SearchFlags |= sfHeadingSearch;
}

void ApplyContextOptions(TSearchJob& job, const TParsedArguments& arguments) {
    if (!arguments.Has("left")) {
        if (arguments.Has("right")) throw EUsageError("--right needs --left");
        return;
    }
    TSearchRec& request = job.Request;
    request.LeftContext = NonEmptyValue(arguments, "left");
    request.RightContext = arguments.Value("right");
    CheckRestrictionPattern(job.Prog, request.LeftContext, "left context pattern");
    // A missing right context is allowed: the request then keeps it empty, and just the left
    // pattern is checked.
    if (!request.RightContext.empty())
        CheckRestrictionPattern(job.Prog, request.RightContext, "right context pattern");
    request.SearchFlags |= sfContextSearch;
}

// The sentence settings, stored as the sentence options dialog stores them.
void ApplySentenceOptions(TSearchJob& job, const TParsedArguments& arguments) {
    Program& program = job.Prog;
    if (arguments.Has("sentence-delimiters")) {
        std::string delimiters = arguments.Value("sentence-delimiters");
        // Spaces merely separate the characters on the command line: ". ! ?" is stored as ".!?".
        // Other white space stays.
        delimiters.erase(std::remove(delimiters.begin(), delimiters.end(), ' '), delimiters.end());
        program.SentDelimiters = delimiters;
    }
    if (arguments.Has("smart-abbreviations")) program.SmartAbbrDetect = true;
    if (arguments.Has("exceptions")) program.SentenceExceptions = ReadWordListFile(arguments.Value("exceptions"));
}

void ApplyRestrictionOptions(TSearchJob& job, const TParsedArguments& arguments) {
    ApplySentenceOptions(job, arguments);
    // The patterns are checked under the options of this run, which the groups before have set.
    if (arguments.Has("heading-pattern") || arguments.Has("left")) RebuildCharTables(job.Prog);
    ApplyHeadingOptions(job, arguments);
    ApplyContextOptions(job, arguments);
}

}  // namespace

TSearchOptionGroup RestrictionOptionGroup() {
    // The last field is true for an option that takes a value; smart-abbreviations is the one
    // plain switch here.
    return {{{"heading", 0, true},
             {"heading-start", 0, true},
             {"heading-stop", 0, true},
             {"text-start", 0, true},
             {"text-stop", 0, true},
             {"heading-pattern", 0, true},
             {"left", 0, true},
             {"right", 0, true},
             {"sentence-delimiters", 0, true},
             {"smart-abbreviations", 0, false},
             {"exceptions", 0, true}},
            ApplyRestrictionOptions};
}
