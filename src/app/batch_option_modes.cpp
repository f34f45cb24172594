#include "app/batch_option_modes.h"

#include <string_view>

#include "resources/drawmenu.h"

namespace tessaly {

namespace {

enum mode : unsigned {
    run_mode = 1u,
    evaluation = 2u,
    // An evaluation that draws or prints: the configuration report among its pictures shows
    // every run setting, so none is without effect there.
    drawn_evaluation = 4u,
    saving = 8u,
    startup_screen = 16u,
    configuration_report = 32u,
};

// The settings of the search itself; an evaluation scores one arrangement without one.
constexpr unsigned search_modes = run_mode | drawn_evaluation | saving | configuration_report;
// What the error parameter is made of: an evaluation uses it too.
constexpr unsigned scoring_modes = search_modes | evaluation;
// What has an arrangement scored at its end: a run and an evaluation, drawn or not.
constexpr unsigned result_modes = run_mode | evaluation | drawn_evaluation;

struct option_use {
    std::string_view option;  // the group's name: a switch's --no- form counts as the switch
    unsigned modes;
};

// Options not listed here are used in every mode, or are refused beside the modes that do
// not use them where their own combinations are checked (--view, --output, --size,
// --views-dir, the print options, --evaluate, --save-config).
constexpr option_use option_uses[] = {
    {"--results", run_mode},         {"--json", run_mode | evaluation | drawn_evaluation},
    {"--solutions", search_modes},   {"--confirm", search_modes},
    {"--repeatable", search_modes},  {"--extreme", search_modes},
    {"--iterations", search_modes},  {"--tolerance", search_modes},
    {"--termination", search_modes}, {"--frequency-based", scoring_modes},
    {"--time-based", scoring_modes}, {"--weights", scoring_modes},
    {"--band", scoring_modes},       {"--jobs", run_mode},
    {"--seat", scoring_modes},       {"--worst-seat", scoring_modes},
    {"--sensitivity", result_modes},
};

mode mode_of(const batch_options& o) {
    if (!o.save_config_path.empty()) return saving;
    if (o.view && *o.view == view_startup) return startup_screen;
    if (o.view && *o.view == cmd_view_configuration) return configuration_report;
    if (!o.evaluate) return run_mode;
    return o.view || !o.views_dir.empty() || !o.print_path.empty() ? drawn_evaluation : evaluation;
}

const char* what_the_mode_does(mode m) {
    switch (m) {
        case saving:
            return "--save-config, which saves the configuration and runs nothing";
        case startup_screen:
            return "--view 98, which draws the start-up screen and runs nothing";
        case configuration_report:
            return "--view 304, which draws the configuration report and runs nothing";
        case evaluation:
        case drawn_evaluation:
            return "--evaluate, which scores one arrangement without a search";
        case run_mode:
            break;
    }
    return "a run";
}

// How the graphs are drawn: of use only where a result view is drawn or printed.
constexpr std::string_view drawing_options[] = {"--log-frequency", "--classic-views"};

std::string no_effect(const std::string& option, const char* mode_text) {
    return option + " has no effect with " + mode_text + ": leave it out";
}

// "--no-confirm" is of the group "--confirm".
bool in_group(std::string_view group, std::string_view option) {
    if (option == group) return true;
    return option.substr(0, 5) == "--no-" && option.substr(5) == group.substr(2);
}

}  // namespace

bool check_options_have_effect(const batch_options& o, const std::vector<std::string>& given, std::string& error) {
    // --help and --version print their text whatever else is given.
    if (o.help || o.version) return true;
    const mode m = mode_of(o);
    for (const std::string& option : given) {
        for (const option_use& use : option_uses) {
            if (!in_group(use.option, option) || (use.modes & m) != 0) continue;
            error = no_effect(option, what_the_mode_does(m));
            return false;
        }
        for (const std::string_view group : drawing_options) {
            if (!in_group(group, option)) continue;
            if (m == startup_screen || m == configuration_report) {
                error = no_effect(option, what_the_mode_does(m));
                return false;
            }
            if (!o.view && o.views_dir.empty() && o.print_path.empty()) {
                error = option + " has no effect without a picture or printout (--view, --views-dir or --print): " +
                        "leave it out";
                return false;
            }
        }
    }
    return true;
}

}  // namespace tessaly
