// The product's name and version text, as the title bar, the About box and the download requests
// show them.
#pragma once

#include <string>

inline constexpr const char* ProductName = "Kwixel Pro";

// "Version %s (Build %.3d)" with the version and build number of the build (project() in the
// top CMakeLists.txt), e.g. "Version 2.0 (Build 229)".
std::string BuildVersionText();
