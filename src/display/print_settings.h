// The print settings kept in names.ini between sessions.
#pragma once

#include <cstdint>

namespace tessaly {

constexpr int printable_views = 7;  // 301 Data to 307 Error graph, in that order

struct print_settings {
    float font_scale = 1.0f;  // printer font height factor
    int32_t font_size_choice = 3;
    int32_t print_flags[printable_views] = {1, 1, 1, 1, 1, 1, 1};
    int32_t print_colour_scheme = 0;
    int32_t only_best = 0;
};

}  // namespace tessaly
