#include "shell/print_commands.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "dialogs/print_screens_dialog.h"
#include "print/print_job.h"
#include "resources/drawmenu.h"
#include "resources/print_dialogs.h"
#include "shell/view_snapshot.h"

namespace tessaly {
namespace {

// The abort dialog: its Cancel (or Escape) asks the job to stop; the job closes the dialog.
class abort_handler final : public dialog_handler {
public:
    explicit abort_handler(bool& continue_printing) : continue_printing_(continue_printing) {}
    void on_init(dialog_controls&) override {}
    void on_command(dialog_controls&, int control) override {
        if (control == ctl_abort_cancel) continue_printing_ = false;
    }

private:
    bool& continue_printing_;
};

// Whether the last run scored an arrangement. A running worker writes the results only
// holding both locks, so they are read under them then; with no run going nothing writes
// them, and another instance holding the locks does not keep the pages from being offered.
bool last_run_scored(const program_state& state, std::chrono::milliseconds wait) {
    if (!state.run_in_progress) return run_has_result(state.shared.results);
    const timed_held_locks held(state.window_locks, wait, wbymutex, hwndmutex);
    return held.held() && run_has_result(state.shared.results);
}

}  // namespace

print_commands::print_commands(program_state& state, platform_services& services, const window_lock_timing& timing)
    : state_(state), services_(services), timing_(timing) {}

void print_commands::printer_setup() { services_.common.printer_setup(); }

void print_commands::print_views() {
    if (printing_) return;
    print_settings& settings = state_.names_file.print;
    const bool results_available = last_run_scored(state_, timing_.wait);
    if (choose_print_settings(services_.dialogs, settings, state_.settings.print_sensitivity, results_available,
                              state_.wizard_used != 0) != ctl_print_ok)
        return;
    const print_request chosen{state_.wizard_used, results_available, state_.configuration_file,
                               state_.settings.print_sensitivity};
    if (pages_to_print(settings, chosen).empty()) {
        show_message(services_.boxes, print_nothing_text, print_nothing_caption, box_icon::information);
        return;
    }

    std::unique_ptr<print_device> device = services_.common.print_dialog();
    if (!device) {
        show_message(services_.boxes, print_cancel_text, print_cancel_caption, box_icon::information);
        return;
    }
    run_job(*device, chosen);
}

void print_commands::run_job(print_device& device, const print_request& request) {
    display_state& display = state_.display;
    const print_settings& settings = state_.names_file.print;
    display.font_sets[font_set_printer] =
        printer_font_set(display.stored.screen_font, device, settings.font_size_choice);
    // The pens and brushes of the print scheme go on paper; the screen follows the scheme for
    // the job and gets its own back afterwards, whatever happened.
    const int32_t screen_scheme = display.display_scheme;
    display.display_scheme = std::clamp(settings.print_colour_scheme, 0, scheme_count - 1);
    struct scheme_restorer {
        display_state& d;
        int32_t scheme;
        ~scheme_restorer() { d.display_scheme = scheme; }
    } restore_scheme{display, screen_scheme};

    if (!device.can_transfer_bitmaps()) {
        show_message(services_.boxes, print_bitmaps_text, print_bitmaps_caption, box_icon::stop);
        return;
    }

    continue_printing_ = true;
    abort_handler abort(continue_printing_);
    services_.dialogs.show_modeless(abort_dialog_template(), abort);
    services_.window.set_enabled(false);
    printing_ = true;

    bool busy_title_shown = false;
    print_job_hooks hooks;
    hooks.keep_going = [this] {
        services_.window.dispatch_pending_events();
        return continue_printing_;
    };
    // The pages are drawn from one copy of the results, taken as the paint takes its own.
    // Another instance may hold the locks: wait for them a short attempt at a time, with the
    // abort dialog answering in between and the title saying why nothing happens.
    const auto sources = std::make_unique<view_sources>();
    hooks.take_snapshot = [&] {
        const auto since = std::chrono::steady_clock::now();
        while (!take_view_snapshot(state_, timing_.wait, *sources)) {
            if (!hooks.keep_going()) return false;
            if (!busy_title_shown && std::chrono::steady_clock::now() - since >= timing_.busy_notice) {
                services_.window.set_title(state_.window_title + busy_title_suffix);
                busy_title_shown = true;
            }
        }
        if (busy_title_shown) services_.window.set_title(state_.window_title);
        busy_title_shown = false;
        return true;
    };

    const print_look look{display.schemes[display.display_scheme], display.font_sets[font_set_printer],
                          display.stored.flags};
    const print_outcome outcome = print_views_on(device, settings, request, *sources, look, hooks);
    if (busy_title_shown) services_.window.set_title(state_.window_title);

    const char* failure = nullptr;
    switch (outcome) {
        case print_outcome::start_document_failed:
            failure = "StartDoc";
            break;
        case print_outcome::start_page_failed:
            failure = "StartPage";
            break;
        case print_outcome::end_document_failed:
            failure = "EndDoc";
            break;
        default:
            break;
    }
    if (failure) show_message(services_.boxes, failure, print_error_caption, box_icon::stop);

    printing_ = false;
    services_.window.set_enabled(true);
    services_.dialogs.close_modeless();
}

}  // namespace tessaly
