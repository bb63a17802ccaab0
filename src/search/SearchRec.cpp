/*
 * Copies part of a search request member by member, so a field added to the class stays uncopied
 * until listed here.
 */
#include "search/SearchRec.h"

void TSearchRec::Assign(const TSearchRec& source) {
    Syntax = source.Syntax;
    SearchFlags = source.SearchFlags;
    LeftContext = source.LeftContext;
    RightContext = source.RightContext;
    HeadStart = source.HeadStart;
    HeadPattern = source.HeadPattern;
    HeadStop = source.HeadStop;
    TextStart = source.TextStart;
    TextStop = source.TextStop;
    SkipCharsText = source.SkipCharsText;
}
