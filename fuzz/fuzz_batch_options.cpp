// tessaly-batch's command line from any arguments (the input split at zero bytes): a refused
// line says why; an accepted one, applied to valid run settings, leaves them valid; and an
// --evaluate text that reads gives only finite coordinates.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "config/configuration.h"
#include "fuzz_support.h"

using namespace tessaly;
using tessaly::fuzz::fail;

namespace {

constexpr std::size_t max_arguments = 24;
constexpr std::size_t max_argument_chars = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments = tessaly::fuzz::split(bytes, '\0', max_arguments, max_argument_chars);

    batch_options options;
    std::string error;
    if (!parse_batch_options(arguments, options, error)) {
        if (error.empty()) fail("a refused command line gave no reason");
        return 0;
    }
    run_settings settings = tessaly::fuzz::default_run_settings();
    if (!run_settings_valid(settings)) fail("the starting settings are not valid");
    apply_overrides(options, settings);
    if (!run_settings_valid(settings)) fail("accepted overrides made the run settings invalid");

    if (options.evaluate) {
        // Every count of independent loudspeakers a configuration may hold, and the listener.
        for (int points = 2; points <= max_loudspeakers + 1; ++points) {
            float vector[max_vector] = {};
            std::string why;
            if (parse_arrangement(*options.evaluate, points, vector, why)) {
                for (int i = 0; i < 3 * points; ++i)
                    if (!std::isfinite(vector[i]))
                        fail("an arrangement that reads holds a coordinate that is not finite");
            } else if (why.empty()) {
                fail("a refused arrangement gave no reason");
            }
        }
    }
    (void)batch_usage();
    return 0;
}
