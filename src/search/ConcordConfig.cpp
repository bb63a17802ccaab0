/*
 * Gives a new configuration the system font, with blue for highlighting.
 */
#include "search/ConcordConfig.h"

const char* const DefaultNonWordChars = ".,;:!#$^&()[]{}<>+=/\\|`~\"";

ConcordConfig::ConcordConfig() {
    NormalFont = SystemFont();
    HiliteFont = SystemFont();
    HiliteFont.Color = clBlue;
}
