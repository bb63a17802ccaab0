// Size and count texts shown in the status bar and the corpus list.
#pragma once

#include <cstdint>
#include <string>

// The size in bytes, kbytes or mbytes as the status bar shows it; withUnit appends the unit.
std::string FormatByteSize(std::int64_t size, bool withUnit);
// A word count with the thousands separator of the user's locale.
std::string FormatWordCount(std::int64_t count);
