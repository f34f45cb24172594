// "&Print..." and "Printer Set&up...": choosing what to print, the printer, and the job that
// prints the chosen views on the window's thread from one copy of the results, so that a run
// goes on recording while the pages are drawn and sent.
#pragma once

#include "platform/platform.h"
#include "print/print_job.h"
#include "shell/program_state.h"
#include "shell/window_lock_timing.h"

namespace tessaly {

constexpr const char* print_cancel_caption = "cancel?";
constexpr const char* print_cancel_text = "Problem with printing or cancel selected";
constexpr const char* print_bitmaps_caption = "Device Error, printing aborted";
constexpr const char* print_bitmaps_text = "Printer cannot handle bitmaps.";
constexpr const char* print_error_caption = "error";
constexpr const char* print_nothing_caption = "Print screens";
constexpr const char* print_nothing_text = "Nothing selected to print";

class print_commands {
public:
    // `timing` is the window's, read at each job.
    print_commands(program_state& state, platform_services& services, const window_lock_timing& timing);

    // Command 103.
    void print_views();
    // Command 105: only the choice and set-up of the printer.
    void printer_setup();

    // A job is being printed: the window's commands wait until it has ended.
    bool printing() const { return printing_; }

private:
    void run_job(print_device& device, const print_request& request);

    program_state& state_;
    platform_services& services_;
    const window_lock_timing& timing_;
    bool printing_ = false;
    // Cleared by the abort dialog's Cancel.
    bool continue_printing_ = true;
};

}  // namespace tessaly
