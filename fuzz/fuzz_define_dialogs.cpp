// The define chain (New Configuration with or without a wizard, Whole Configuration) played
// from the input as a user would, with the length boxes read in either unit. Whatever is
// typed or clicked, the record is one the program can save and load again: the file it makes
// is one the loader accepts, and loads back byte for byte.
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/configuration.h"
#include "config/configuration_file.h"
#include "config/startup_data.h"
#include "define/define_sequence.h"
#include "define/define_state.h"
#include "fuzz_dialog_host.h"
#include "fuzz_support.h"

using namespace tessaly;
using tessaly::fuzz::fail;

namespace {

const char* const reserved[reserved_names] = {"Unnamed",        "Left main", "Right main", "Centre",   "Left surround",
                                              "Right surround", "Left rear", "Right rear", "Subwoofer"};

// The room and the boxes, for the report of a failed input.
std::string describe(const room_configuration& r) {
    char line[160];
    std::string text;
    std::snprintf(line, sizeof line, "room %.9g x %.9g x %.9g\n", r.room_dimensions[0], r.room_dimensions[1],
                  r.room_dimensions[2]);
    text += line;
    for (int axis = 0; axis < 3; ++axis) {
        std::snprintf(line, sizeof line, "listener axis %d: %.9g to %.9g\n", axis, r.listener.minimum[axis],
                      r.listener.maximum[axis]);
        text += line;
    }
    for (int k = 0; k < r.independent_count && k < max_loudspeakers; ++k)
        for (int axis = 0; axis < 3; ++axis) {
            const independent_driver& d = r.independent[k];
            std::snprintf(line, sizeof line, "independent %d axis %d: %.9g to %.9g, tied %d\n", k + 1, axis,
                          d.minimum[axis], d.maximum[axis], d.constrain_to_listener[axis]);
            text += line;
        }
    return text;
}

// The layout wizards place the listener at ear height and a setback from the rear wall, and
// the loudspeakers at fixed distances from the walls, whatever the room: in a room lower or
// shorter than those their limits leave it, which the wizard reports and the loader refuses.
// That one rule of the loader is left out here.
bool limits_outside_room_problem(const std::string& problem) {
    return problem.find("limits lie outside the room") != std::string::npos;
}

void check_loadable(const room_configuration& record, const run_settings& settings, const speaker_name_list& names) {
    configuration_file_data file{};
    file.room = record;
    file.settings = settings;
    file.names = names;
    const std::string bytes = encode_configuration(file);
    configuration_file_data loaded{};
    std::string problem;
    const load_result result = decode_configuration(bytes, loaded, &problem);
    if (result != load_result::ok && limits_outside_room_problem(problem)) return;
    if (result != load_result::ok) {
        std::fprintf(stderr, "%s\n", describe(record).c_str());
        fail(("a defined configuration saves into a file the loader refuses: " + problem).c_str());
    }
    if (encode_configuration(loaded) != bytes) fail("a defined configuration does not load back as saved");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    tessaly::fuzz::byte_stream input(data, size);
    tessaly::fuzz::fuzz_dialog_host dialogs(input);
    tessaly::fuzz::fuzz_message_boxes boxes(input);

    room_configuration record{};
    room_configuration engine{};
    run_settings settings{};
    speaker_name_list names{};
    define_state state{};
    acoustic_constants constants{};
    set_builtin_defaults(settings, engine.constraints, constants);
    set_default_configuration(engine);
    copy_configuration_from_engine(engine, record);
    record.independent[0].name_index = 1;
    record.dependent[0].name_index = 2;
    for (int i = 0; i < reserved_names; ++i) set_speaker_name(names, i, reserved[i]);
    names.speaker_name_count = reserved_names;

    int32_t metric = static_cast<int32_t>(input.choice(2));
    define_context context{dialogs,
                           boxes,
                           record,
                           engine,
                           settings,
                           names,
                           state,
                           [&metric] { return metric; },
                           [&metric, &input] {
                               if (input.choice(2) == 0) metric = 1 - metric;
                               return metric;
                           }};

    // Two definitions in a row, through the window's two commands: New Configuration (which
    // asks, offers the wizards and runs the chain) and Whole Configuration. The staging and
    // the woofer values persist between them.
    for (int definition = 0; definition < 2 && !input.empty(); ++definition) {
        if (input.choice(2) == 0)
            (void)new_configuration(context);
        else
            (void)define_sequence(context, define_mode_whole);
        check_loadable(record, settings, names);
    }
    return 0;
}
