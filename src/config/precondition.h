// Stated preconditions, checked where they are stated. In Debug and sanitizer builds a broken
// precondition names itself and aborts, so a caller's fault shows at the call instead of as
// a quietly clamped value far away; in the optimised builds the check compiles to nothing
// and the function keeps its release behaviour (the clamp or the plain reading). The
// condition is never evaluated there, so it must have no effect of its own.
#pragma once

#include <cstdio>
#include <cstdlib>

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESSALY_PRECONDITIONS_CHECKED 1
#else
#define TESSALY_PRECONDITIONS_CHECKED 0
#endif

namespace tessaly {

inline constexpr bool preconditions_checked = TESSALY_PRECONDITIONS_CHECKED != 0;

[[noreturn]] inline void precondition_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: precondition failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace tessaly

#if TESSALY_PRECONDITIONS_CHECKED
#define TESSALY_PRECONDITION(condition) \
    ((condition) ? static_cast<void>(0) : ::tessaly::precondition_failed(#condition, __FILE__, __LINE__))
#else
// sizeof keeps the names in the condition used without evaluating it.
#define TESSALY_PRECONDITION(condition) static_cast<void>(sizeof(!(condition)))
#endif
