// Where kwixel-cli writes its result, and how that is kept from harming any file.
//
// Standard output is the inherited descriptor 1 itself, written through stdout: its offset is
// shared with the shell (a redirection, "{ ...; echo; } > file", a pipe or a socket all work),
// and a run never starts while descriptor 1 is closed, since the first file the run opened would
// take its number. Its last flush and close are checked.
//
// A --output file that is a regular file (or does not exist yet) is written under a temporary
// name in its own folder and renamed over the target only once the run has succeeded: until then
// the old file is untouched, and the temporary file is removed on every way out, including an
// interrupt, a termination signal and a crash. Other targets (a device, a FIFO) are written
// directly.
//
// No output may be a file the run reads. Main thread only.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "concordance/ConcordanceWriter.h"

// How errors name standard output.
extern const char* const StandardOutputName;

// True when descriptor 1 is open.
bool StandardOutputIsOpen();
// For a run that writes nothing to standard output: a closed descriptor 1 gets /dev/null, so
// that no file the run opens can take its place.
void FillClosedStandardOutput();
// Flushes and closes stdout; returns the error text when that fails, else an empty text.
std::string CloseStandardOutput();

// A file the run reads, with what it is to the run ("one of the texts searched", "the pattern
// list", ...).
struct TInputFile {
    std::string Path;
    std::string Role;
};

// Throws EUsageError when the --output target (empty: none) or, with toStandardOutput, a
// standard output that is a regular file, is the same file (device and inode) as one of inputs.
void RefuseOutputOverInputs(const std::string& outputFile, bool toStandardOutput,
                            const std::vector<TInputFile>& inputs);

// The --output file of one run.
class TOutputFile {
public:
    // Opens the output for target; raises EFileError "Unable to open file: %s." when it cannot.
    explicit TOutputFile(const std::string& target);
    // Without Commit, the temporary file is removed and the target left as it was.
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    TTextFileOutput& Output() { return *output; }
    // After a run that succeeded: flushes the text to disk, closes it and renames it over the
    // target. Raises EFileError "Unable to write to file: %s (%s)." when any of that fails.
    void Commit();

private:
    void Discard();

    std::string target;        // the file replaced: the target, or the file a link names
    std::string temporary;     // empty: the target is written directly
    std::FILE* stream = nullptr;
    std::unique_ptr<TTextFileOutput> output;
};
