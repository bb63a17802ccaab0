// The product's name and version text, as the title bar, the About box and the download requests
// show them.
#pragma once

#include <string>

inline constexpr const char* ProductName = "Kwixel Pro";

// "Version %s (Build %.3d)" with "2.0" and 229.
std::string BuildVersionText();
