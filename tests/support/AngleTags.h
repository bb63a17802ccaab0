// The default options with markup tags between '<' and '>', as the reader tests use them.
#pragma once

#include "tagset/ConcordConfig.h"

inline ConcordConfig AngleTagConfig() {
    ConcordConfig config;
    config.SetDefaults();
    config.TagStart = '<';
    config.TagStop = '>';
    return config;
}
