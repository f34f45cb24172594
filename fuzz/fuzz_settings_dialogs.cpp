// The five advanced settings dialogs played from the input as a user would: whatever is
// typed, clicked or scrolled, the run settings and constraints they leave are valid, and the
// engine's copy of the constraints ends equal to the record's.
#include <cstdint>
#include <cstring>

#include "config/configuration.h"
#include "config/units.h"
#include "dialogs/settings_dialogs.h"
#include "fuzz_dialog_host.h"
#include "fuzz_support.h"

using namespace tessaly;
using tessaly::fuzz::fail;

namespace {


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    tessaly::fuzz::byte_stream input(data, size);
    tessaly::fuzz::fuzz_dialog_host dialogs(input);
    tessaly::fuzz::fuzz_message_boxes boxes(input);

    run_settings settings = tessaly::fuzz::default_run_settings();
    constraint_settings record{1, 2.0f, 1, 0.8f, 1.25f};
    constraint_settings engine_copy{};
    const length_units units = input.choice(2) == 0 ? length_units::metres : length_units::feet_and_inches;

    // Several dialogs in a row, as a user opens one after another.
    for (int opened = 0; opened < 4 && !input.empty(); ++opened) {
        switch (input.choice(5)) {
        case 0:
            edit_error_weighting(dialogs, settings);
            break;
        case 1:
            edit_frequency_range(dialogs, settings);
            break;
        case 2:
            edit_number_of_solutions(dialogs, settings);
            break;
        case 3:
            edit_termination_criteria(dialogs, boxes, settings);
            break;
        case 4:
            edit_stereo_constraints(dialogs, boxes, record, engine_copy, units);
            if (std::memcmp(&record, &engine_copy, sizeof record) != 0)
                fail("the engine's constraints differ from the record's after the dialog");
            if (!constraint_settings_valid(record))
                fail("the constraints dialog stored constraints outside their ranges");
            break;
        }
        if (!run_settings_valid(settings))
            fail("a settings dialog stored run settings outside their ranges");
    }
    return 0;
}
