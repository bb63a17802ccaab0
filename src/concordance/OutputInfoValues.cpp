/*
 * Copies the six output options between the dialog's values and the writer's structure;
 * MaximumLines takes no part in either direction.
 */
#include "concordance/OutputInfoValues.h"

TOutputOptions OutputOptionsOf(const TOutputInfoValues& values) {
    // The values go in by position, so their order here must match TOutputOptions' members.
    return TOutputOptions{values.ShowFileNames, values.ConcealHits,   values.LineNumbers,
                          values.PageNumbers,   values.RelativeLines, values.TrackedTags};
}

void SetOutputOptions(TOutputInfoValues& values, const TOutputOptions& options) {
    values.ShowFileNames = options.ShowFileNames;
    values.ConcealHits = options.ConcealHits;
    values.LineNumbers = options.LineNumbers;
    values.PageNumbers = options.PageNumbers;
    values.RelativeLines = options.RelativeLines;
    values.TrackedTags = options.TrackedTags;
}
