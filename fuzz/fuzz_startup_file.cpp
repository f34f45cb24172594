// read_startup_file on any text given as ls_room.ini: it either accepts values inside the
// documented ranges (and sets the band to 20 to 300 Hz) or refuses with a sentence and
// changes nothing.
#include <cstdint>
#include <cstring>
#include <string>

#include "config/startup_data.h"
#include "fuzz_support.h"

using namespace tessaly;
using tessaly::fuzz::fail;

namespace {

// Both ends of the range count as usable, so a width exactly equal to min_smoothing_width or
// max_smoothing_width passes.
bool widths_usable(const acoustic_constants& c) {
    return c.smoothing_width_short >= min_smoothing_width && c.smoothing_width_short <= max_smoothing_width &&
           c.smoothing_width_long >= min_smoothing_width && c.smoothing_width_long <= max_smoothing_width;
}

// The test is written as a negated "inside the range" so that a NaN, for which both comparisons
// are false, counts as unusable. Zero passes and absorption_upper_bound itself does not.
bool absorptions_usable(const acoustic_constants& c) {
    for (const auto& axis : c.wall_absorption)
        for (const float a : axis)
            if (!(a >= 0.0f && a < absorption_upper_bound)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = tessaly::fuzz::memory_file(text);

    acoustic_constants constants{};
    run_settings settings{};
    constraint_settings constraints{};
    set_builtin_defaults(settings, constraints, constants);
    // The copies are taken after the defaults are set and before the read, so they hold what a
    // refused file must leave behind. The constraints need no copy because read_startup_file is
    // not given them.
    const acoustic_constants constants_before = constants;
    const run_settings settings_before = settings;

    std::string problem;
    const int result = read_startup_file(path, constants, settings, &problem);
    if (result == 1) {
        if (constants.time_based_image_order < 0 || constants.time_based_image_order > max_image_order)
            fail("an image order outside its range was accepted");
        if (!absorptions_usable(constants)) fail("a wall absorption outside [0, 1) was accepted");
        if (!widths_usable(constants)) fail("a smoothing width outside its range was accepted");
        // Exact comparison is sound here, as 20 and 300 are both represented exactly in a float.
        if (settings.frequency_low != 20.0f || settings.frequency_high != 300.0f)
            fail("an accepted file did not set the band to 20 to 300 Hz");
        if (!problem.empty()) fail("an accepted file came with a problem");
    } else {
        if (result != -1) fail("read_startup_file returned neither 1 nor -1");
        if (problem.empty()) fail("a refused file gave no reason");
        // The comparison is by bytes, so even a change from 0.0 to -0.0 is caught, and a NaN
        // equals itself.
        if (std::memcmp(&constants, &constants_before, sizeof constants) != 0 ||
            std::memcmp(&settings, &settings_before, sizeof settings) != 0)
            fail("a refused file changed the constants or the settings");
        // The path still holds the same text, because memory_file has not been called again since
        // the first read.
        if (startup_file_problem(path) != problem)
            fail("startup_file_problem and read_startup_file give different reasons");
    }
    return 0;
}
