// What a user chooses before a concordance or a frequency list is printed or saved: the maximum
// number of lines and, for concordances, the six options of the hit blocks. Plain data shared by
// the "Output Information" dialog and the logic that writes the output.
#pragma once

#include "concordance/ConcordanceWriter.h"

enum class TOutputInfoMode { Full, LinesOnly, Frequencies };

// What the dialog asks. MaximumLines -1 (full mode only) switches the maximum off: the number
// controls are disabled and the value comes back unchanged.
struct TOutputInfoValues {
    int MaximumLines = 0;
    bool ShowFileNames = false;     // in frequencies mode: include frequencies with words
    bool ConcealHits = false;
    bool LineNumbers = false;
    bool PageNumbers = false;
    bool RelativeLines = false;
    bool TrackedTags = false;
};

// The six options of the hit blocks as the writer takes them, and back.
TOutputOptions OutputOptionsOf(const TOutputInfoValues& values);
void SetOutputOptions(TOutputInfoValues& values, const TOutputOptions& options);
