/*
 * Formats the version text, padding the build number to three digits.
 */
#include "base/ProductInfo.h"

#include <cstdio>

std::string BuildVersionText() {
    char text[64];
    std::snprintf(text, sizeof text, "Version %s (Build %.3d)", KWIXEL_VERSION, KWIXEL_BUILD);
    return text;
}
