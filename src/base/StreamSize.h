// The size a stream reports while its length is not known yet (a download still running).
#pragma once

#include <cstdint>

constexpr std::int32_t UnknownSize = 2147483647;
