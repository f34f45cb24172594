/*
 * Counts drawing calls and periodically asks keep_going_ whether to continue; once cancelled, it
 * stays cancelled without asking again.
 */
#include "print/abortable_canvas.h"

namespace tessaly {

bool abortable_canvas::ask() {
    calls_ = 0;
    if (!cancelled_ && keep_going_ && !keep_going_()) cancelled_ = true;
    return !cancelled_;
}

bool abortable_canvas::drawing() {
    if (cancelled_) return false;
    if (++calls_ >= calls_per_question) return ask();
    return true;
}

}  // namespace tessaly
