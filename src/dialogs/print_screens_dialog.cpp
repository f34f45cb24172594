/*
 * Lets the user edit a copy of the print settings in a modal dialog and replaces the caller's
 * values only on OK. The handler fills the controls from that copy when the dialog opens and reads
 * them back into it when OK is pressed. choose_print_settings owns the copy and decides by the
 * dialog's result whether to keep it.
 */
#include "dialogs/print_screens_dialog.h"

#include <algorithm>

#include "resources/drawmenu.h"
#include "resources/print_dialogs.h"

namespace tessaly {

const char* const font_size_choice_names[font_size_choices] = {"much smaller", "smaller", "a bit smaller", "WYSWYG",
                                                               "a bit larger", "larger",  "much larger"};

namespace {

// The views' boxes have consecutive ids in the order of print_flags, so one index serves both.
int view_box(int index) { return ctl_print_first_view + index; }

class print_screens_handler final : public dialog_handler {
public:
    print_screens_handler(print_settings& settings, bool& print_sensitivity, bool results_available, bool wizard_used)
        : settings_(settings),
          print_sensitivity_(print_sensitivity),
          results_available_(results_available),
          wizard_used_(wizard_used) {}

    void on_init(dialog_controls& d) override {
        d.clear_items(ctl_print_font_size);
        for (const char* choice : font_size_choice_names) d.add_item(ctl_print_font_size, choice);
        d.select_item(ctl_print_font_size, settings_.font_size_choice);
        for (int i = 0; i < printable_views; ++i) d.set_checked(view_box(i), settings_.print_flags[i] != 0);
        d.set_checked(cmd_view_sensitivity, print_sensitivity_);
        // A stored scheme outside the group falls back to the nearest button: -1 selects the
        // first.
        const int32_t scheme =
            std::clamp(settings_.print_colour_scheme, 0, ctl_print_last_scheme - ctl_print_first_scheme);
        d.select_radio(ctl_print_first_scheme, ctl_print_last_scheme, ctl_print_first_scheme + scheme);
        d.set_checked(ctl_print_only_best, settings_.only_best != 0);
        // Refusing comes after the ticks are set, because it clears them; done earlier, the
        // filling above could tick a disabled box again.
        if (!wizard_used_) refuse(d, cmd_view_wizard_info);
        if (!results_available_) {
            for (int i = 0; i < printable_views; ++i)
                if (view_box(i) != cmd_view_configuration) refuse(d, view_box(i));
            refuse(d, cmd_view_sensitivity);
        }
    }

    void on_command(dialog_controls& d, int control) override {
        if (control == ctl_print_cancel) {
            d.end_dialog(ctl_print_cancel);
            return;
        }
        if (control != ctl_print_ok) return;
        // The clamp keeps a negative index from the list out of the settings, and the scale is
        // derived from the clamped choice so that the two agree.
        settings_.font_size_choice = std::clamp(d.selected_item(ctl_print_font_size), 0, font_size_choices - 1);
        settings_.font_scale = print_font_scale(settings_.font_size_choice);
        for (int i = 0; i < printable_views; ++i) settings_.print_flags[i] = d.checked(view_box(i)) ? 1 : 0;
        print_sensitivity_ = d.checked(cmd_view_sensitivity);
        // The scheme is the button's distance from the first, so the second gives 1; with no
        // button checked the staged scheme stays.
        for (int radio = ctl_print_first_scheme; radio <= ctl_print_last_scheme; ++radio)
            if (d.checked(radio)) settings_.print_colour_scheme = radio - ctl_print_first_scheme;
        settings_.only_best = d.checked(ctl_print_only_best) ? 1 : 0;
        d.end_dialog(ctl_print_ok);
    }

private:
    // Clears as well as disables, since OK reads only the tick and would otherwise store a view
    // that cannot be chosen.
    static void refuse(dialog_controls& d, int box) {
        d.set_checked(box, false);
        d.set_enabled(box, false);
    }

    print_settings& settings_;
    bool& print_sensitivity_;
    bool results_available_;
    bool wizard_used_;
};

}  // namespace

int choose_print_settings(dialog_host& dialogs, print_settings& settings, bool& print_sensitivity,
                          bool results_available, bool wizard_used) {
    print_settings staged = settings;
    bool staged_sensitivity = print_sensitivity;
    print_screens_handler handler(staged, staged_sensitivity, results_available, wizard_used);
    const int result = dialogs.run_modal(print_screens_template(), handler);
    if (result == ctl_print_ok) {
        settings = staged;
        print_sensitivity = staged_sensitivity;
    }
    return result;
}

}  // namespace tessaly
