/*
 * Builds display lines on demand and cuts the shown hit out of them. Get leaves the hit's span in
 * HitFormat, and GetHitText relies on it, so the line must be built first.
 */
#include "concordance/ConcordStrings.h"

#include <algorithm>

#include "concordance/LineBuilder.h"

std::string TConcordStrings::Get(int index) const {
    TConcordItem& item = items.Item(index);
    std::string line;
    try {
        line = BuildDisplayLine(environment, item, items.Context, items.VisibleMask());
    } catch (...) {
        // An old span would point into the failure text.
        item.HitFormat.reset();
        return LineFailedText;
    }
    if (items.ConcealHits && item.HitFormat) {
        THitSpan& span = *item.HitFormat;
        // Start counts from 1: a Start of 5 is offset 4. The limit to the line's size keeps
        // replace from throwing.
        std::size_t start = std::min(line.size(), static_cast<std::size_t>(std::max(span.Start - 1, 0)));
        line.replace(start, static_cast<std::size_t>(std::max(span.Length, 0)), ConcealedHitText);
        // Must equal the length of ConcealedHitText.
        span.Length = 10;
    }
    return line;
}

void TConcordStrings::Clear() {
    throw EUnsupportedListMethod("\"Clear\" is unsupported method for TConcordStrings");
}

void TConcordStrings::Insert(int, const std::string&) {
    throw EUnsupportedListMethod("\"Insert\" is unsupported method for TConcordStrings");
}

std::string GetHitText(const TConcordStrings& strings, int index) {
    std::string line = strings.Get(index);
    const std::optional<THitSpan>& span = strings.Items().Item(index).HitFormat;
    if (!span) return line;
    std::size_t start = std::min(line.size(), static_cast<std::size_t>(std::max(span->Start - 1, 0)));
    return line.substr(start, static_cast<std::size_t>(std::max(span->Length, 0)));
}
