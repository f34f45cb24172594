// How long the window's thread waits for the shared-state locks, and what it does when it
// cannot have them. Every instance of the program shares the locks, so another instance that
// hangs or is stopped while holding them must not freeze this window.
#pragma once

#include <chrono>

namespace tessaly {

struct window_lock_timing {
    std::chrono::milliseconds wait{25};           // one attempt to take the locks
    std::chrono::milliseconds retry{250};         // until the next attempt to paint
    std::chrono::milliseconds busy_notice{3000};  // locks missed this long: the title says so
};

// Appended to the window's title while another instance keeps the locks.
constexpr const char* busy_title_suffix = " - another Tessaly is busy";

}  // namespace tessaly
