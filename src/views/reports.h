// The configuration report (view 304) and the wizard-information report (view 305): the
// current configuration, and what the last wizard set up, told in sentences.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "display/view_context.h"

namespace tessaly {

// What both reports read; they change nothing.
struct configuration_report_source {
    const room_configuration* configuration = nullptr;  // the configuration record
    const speaker_name_list* names = nullptr;
};

struct wizard_report_source {
    const room_configuration* configuration = nullptr;
    const speaker_name_list* names = nullptr;
    int32_t wizard_used = 0;  // the wizard_choice of the last wizard (100 to 105)
};

// The wizard's name as the wizard report shows it; nullptr for a number that is no wizard.
const char* wizard_report_name(int32_t choice);

// Dependent loudspeaker `dependent` (from 1), then `phrase`, then its controlling independent
// loudspeaker `independent` (from 1), each by name when it has one.
std::string dependent_label(const room_configuration& configuration, const speaker_name_list& names, int dependent,
                            std::string_view phrase, int independent);

// Both draw into the view's rectangle with its fonts, the scheme's text pen and the units of
// its preferences, from the heading at the top down.
void draw_configuration_report(const view_context& view, const configuration_report_source& source);
void draw_wizard_report(const view_context& view, const wizard_report_source& source);

}  // namespace tessaly
