#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "dialogs/print_screens_dialog.h"
#include "print/print_job.h"
#include "resources/drawmenu.h"
#include "shell/print_commands.h"
#include "shell_fixture.h"

namespace tessaly::testing {
namespace {

// A lock service that another instance seems to hold: every timed attempt fails until
// `refusals` have been made, after which the locks are free to whoever does not find them
// held by another thread within the attempt.
class contended_locks final : public lock_service {
public:
    void take(int lock) override { inner_[lock].lock(); }
    void release(int lock) override { inner_[lock].unlock(); }
    bool take_within(int lock, std::chrono::milliseconds timeout) override {
        if (refusals > 0) {
            --refusals;
            return false;
        }
        return inner_[lock].try_lock_for(timeout);
    }
    std::atomic<int> refusals{0};

private:
    std::recursive_timed_mutex inner_[2];
};

class print_test : public shell_test {
protected:
    void SetUp() override { start(); }

    // What a run that scored an arrangement leaves behind; the views draw whatever the
    // results hold.
    void with_results(int32_t unsaved = 1) {
        state().shared.results_unsaved = unsaved;
        state().shared.results.evaluations_recorded = 1;
    }
    // A run in which no evaluation succeeded, after one that produced results that are still
    // unsaved: the record was reset at its start.
    void after_failed_run() {
        with_results(1);
        reset_run_results(state().shared.results);
    }
    void choose_print() { ASSERT_TRUE(platform.window.choose(menu_file, cmd_print)); }
    const dialog_control_state& box(int control) { return platform.dialogs.last_run().controls.at(control); }
    std::vector<int32_t> printable_boxes() {
        std::vector<int32_t> enabled;
        for (int c = ctl_print_first_view; c <= ctl_print_last_view; ++c)
            if (box(c).enabled) enabled.push_back(c);
        return enabled;
    }
    std::vector<message_box_request> boxes() { return platform.boxes.requests(); }
};

// Before any run only "Configuration" can be chosen: the other boxes are cleared and
// disabled, so the printout is the configuration page alone.
TEST_F(print_test, without_results_only_the_configuration) {
    platform.dialogs.expect("Print screens", {"check 301", "press 1"});
    auto printer = platform.common.answer_print_with_new_device();
    choose_print();
    EXPECT_EQ(printable_boxes(), (std::vector<int32_t>{cmd_view_configuration}));
    EXPECT_EQ(platform.dialogs.last_run().refused_steps, (std::vector<std::string>{"check 301"}));
    EXPECT_EQ(printer->pages(), 1);
    EXPECT_TRUE(printer->ended());
    EXPECT_TRUE(boxes().empty());
}

// After a run that scored nothing only the configuration page is offered and printed, as
// before any run, even though an earlier run's results are still unsaved: the result pages
// would show none of this run.
TEST_F(print_test, after_a_failed_run_only_the_configuration) {
    after_failed_run();
    std::fill(std::begin(state().names_file.print.print_flags), std::end(state().names_file.print.print_flags), 1);
    platform.dialogs.expect("Print screens", {"press 1"});
    auto printer = platform.common.answer_print_with_new_device();
    choose_print();
    EXPECT_EQ(printable_boxes(), (std::vector<int32_t>{cmd_view_configuration}));
    ASSERT_EQ(printer->pages(), 1);
    EXPECT_TRUE(printer->page(0).wrote("Configuration"));
    EXPECT_FALSE(printer->page(0).wrote("No solution found so far"));
}

// After the results are saved every page can still be printed; the wizard page only when a
// wizard was used.
TEST_F(print_test, after_saving_results_every_page_is_printable) {
    struct row {
        const char* name;
        int32_t wizard;
        int pages;
    } rows[] = {{"no wizard", 0, 6}, {"after a wizard", 104, 7}};
    for (const row& c : rows) {
        SCOPED_TRACE(c.name);
        with_results(0);
        state().wizard_used = c.wizard;
        // A box that could not be chosen was cleared by the last job.
        std::fill(std::begin(state().names_file.print.print_flags), std::end(state().names_file.print.print_flags), 1);
        platform.dialogs.expect("Print screens", {"press 1"});
        auto printer = platform.common.answer_print_with_new_device();
        choose_print();
        EXPECT_EQ(box(cmd_view_wizard_info).enabled, c.wizard != 0);
        EXPECT_EQ(printer->pages(), c.pages);
    }
}

// OK stores the dialog's choices in the print settings, with the font scale of the choice;
// Cancel changes nothing and asks for no printer.
TEST_F(print_test, dialog_choices_become_the_print_settings) {
    with_results();
    const print_settings before = state().names_file.print;
    platform.dialogs.expect("Print screens", {"select 0 in 101", "uncheck 303", "check 1001", "check 115", "press 2"});
    choose_print();
    EXPECT_EQ(platform.common.print_requests(), 0);
    EXPECT_EQ(state().names_file.print.font_size_choice, before.font_size_choice);
    EXPECT_EQ(state().names_file.print.print_flags[2], before.print_flags[2]);

    platform.dialogs.expect("Print screens", {"select 0 in 101", "uncheck 303", "check 1001", "check 115", "press 1"});
    platform.common.answer_print({});
    platform.boxes.answer(box_answer::ok);
    choose_print();
    const print_settings& after = state().names_file.print;
    EXPECT_EQ(after.font_size_choice, 0);
    EXPECT_FLOAT_EQ(after.font_scale, 1.0f / 6.0f);
    EXPECT_EQ(after.print_flags[cmd_view_spectra - cmd_view_data], 0);
    EXPECT_EQ(after.print_colour_scheme, 1);
    EXPECT_EQ(after.only_best, 1);
}

// "Sensitivity" is kept in settings.ini, not among the names.ini flags: chosen, its page follows
// the error graph and the file says so at once; the next dialog opens with it checked.
TEST_F(print_test, sensitivity_choice_is_kept_in_settings_ini) {
    with_results();
    // Without a wizard its box is cleared whatever the choice.
    state().names_file.print.print_flags[cmd_view_wizard_info - cmd_view_data] = 0;
    const print_settings before = state().names_file.print;
    platform.dialogs.expect("Print screens", {"check 308", "press 1"});
    auto printer = platform.common.answer_print_with_new_device();
    choose_print();
    EXPECT_TRUE(state().settings.print_sensitivity);
    EXPECT_EQ(state().names_file.print.font_size_choice, before.font_size_choice);
    EXPECT_TRUE(std::equal(std::begin(before.print_flags), std::end(before.print_flags),
                           std::begin(state().names_file.print.print_flags)));
    EXPECT_NE(test::read_file(dir.file(settings_file_name)).find("print_sensitivity=1\n"), std::string::npos);
    // Data, GRP, error graph, sensitivity, spectra, room after the configuration page.
    ASSERT_EQ(printer->pages(), 7);
    EXPECT_TRUE(printer->page(3).wrote("Error parameter progress graph"));
    EXPECT_TRUE(printer->page(4).wrote("Sensitivity of the best arrangement"));

    platform.dialogs.expect("Print screens", {"press 2"});
    choose_print();
    EXPECT_TRUE(box(cmd_view_sensitivity).checked);
}

// Before any run the Sensitivity box is refused like the other results views.
TEST_F(print_test, sensitivity_needs_results) {
    state().settings.print_sensitivity = true;
    platform.dialogs.expect("Print screens", {"check 308", "press 2"});
    choose_print();
    EXPECT_FALSE(box(cmd_view_sensitivity).enabled);
    EXPECT_EQ(platform.dialogs.last_run().refused_steps, (std::vector<std::string>{"check 308"}));
    EXPECT_TRUE(state().settings.print_sensitivity);
}

// The dialog opens on the stored choices: the font size, the flags, the scheme, only-best.
TEST_F(print_test, dialog_opens_on_the_stored_settings) {
    with_results();
    state().wizard_used = 100;
    print_settings& s = state().names_file.print;
    s.font_size_choice = 5;
    std::fill(std::begin(s.print_flags), std::end(s.print_flags), 0);
    s.print_flags[cmd_view_grp - cmd_view_data] = 1;
    s.print_colour_scheme = 2;
    s.only_best = 1;
    platform.dialogs.expect("Print screens", {"press 2"});
    choose_print();
    EXPECT_EQ(box(ctl_print_font_size).selected, 5);
    EXPECT_EQ(box(ctl_print_font_size).items.size(), 7u);
    EXPECT_EQ(box(ctl_print_font_size).items[3], "WYSWYG");
    for (int c = ctl_print_first_view; c <= ctl_print_last_view; ++c) EXPECT_EQ(box(c).checked, c == cmd_view_grp) << c;
    EXPECT_TRUE(box(ctl_print_last_scheme).checked);
    EXPECT_FALSE(box(ctl_print_first_scheme).checked);
    EXPECT_TRUE(box(ctl_print_only_best).checked);
}

// Every way a job can end early, with its message, in the order the job meets them; after
// each the window takes input again, the abort dialog is gone and the screen has its scheme.
TEST_F(print_test, cancels_and_failures_in_their_order) {
    with_results();
    state().display.display_scheme = scheme_color;
    struct row {
        const char* name;
        std::function<std::shared_ptr<recording_print_device>(scripted_platform&)> printer;
        std::vector<std::string> messages;  // "caption: text"
        bool document_started;
    } rows[] = {
        {"nothing selected",
         [](scripted_platform&) { return std::shared_ptr<recording_print_device>(); },
         {"Print screens: Nothing selected to print"},
         false},
        {"print dialog cancelled",
         [](scripted_platform& p) {
             p.common.answer_print({});
             return std::shared_ptr<recording_print_device>();
         },
         {"cancel?: Problem with printing or cancel selected"},
         false},
        {"no bitmaps",
         [](scripted_platform& p) {
             auto d = p.common.answer_print_with_new_device();
             d->refuse_bitmaps();
             return d;
         },
         {"Device Error, printing aborted: Printer cannot handle bitmaps."},
         false},
        {"start of document",
         [](scripted_platform& p) {
             auto d = p.common.answer_print_with_new_device();
             d->fail_start_document();
             return d;
         },
         {"error: StartDoc"},
         false},
        {"start of a page",
         [](scripted_platform& p) {
             auto d = p.common.answer_print_with_new_device();
             d->fail_page(2);
             return d;
         },
         {"error: StartPage"},
         true},
        {"end of document",
         [](scripted_platform& p) {
             auto d = p.common.answer_print_with_new_device();
             d->fail_end_document();
             return d;
         },
         {"error: EndDoc"},
         true},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.name);
        platform.boxes.clear();
        for (const std::string& m : c.messages) platform.boxes.expect(m.substr(m.find(": ") + 2));
        const bool none = std::string(c.name) == "nothing selected";
        dialog_script script;
        if (none)
            for (int v = ctl_print_first_view; v <= ctl_print_last_view; ++v)
                script.push_back("uncheck " + std::to_string(v));
        script.push_back("press 1");
        platform.dialogs.expect("Print screens", script);
        auto printer = c.printer(platform);
        choose_print();
        std::vector<std::string> shown;
        for (const message_box_request& b : boxes()) shown.push_back(b.caption + ": " + b.text);
        EXPECT_EQ(shown, c.messages);
        if (printer) {
            EXPECT_EQ(printer->started(), c.document_started);
            EXPECT_FALSE(printer->ended() && !printer->aborted() && c.document_started && printer->pages() == 0);
        }
        EXPECT_TRUE(platform.window.enabled());
        EXPECT_FALSE(platform.dialogs.modeless_open());
        EXPECT_EQ(state().display.display_scheme, scheme_color);
        // The flags come back for the next row.
        std::fill(std::begin(state().names_file.print.print_flags), std::end(state().names_file.print.print_flags), 1);
    }
    EXPECT_EQ(platform.dialogs.pending_scripts(), 0);
}

// While the pages are drawn the window refuses input, the abort dialog is up and the screen
// shows the print scheme; the engine's locks are held only while the results are copied;
// afterwards all is as before, and the pages were covered in the print scheme's background.
TEST_F(print_test, during_the_job) {
    with_results();
    state().display.display_scheme = scheme_color;
    state().names_file.print.print_colour_scheme = scheme_white_on_black;
    auto printer = platform.common.answer_print_with_new_device();
    platform.dialogs.expect("Print screens", {"press 1"});
    int seen = 0;
    bool all_as_expected = true;
    platform.window.set_on_dispatch([&] {
        ++seen;
        all_as_expected = all_as_expected && !platform.window.enabled() && platform.dialogs.modeless_open() &&
                          platform.dialogs.modeless_name() == "AbortDlg" &&
                          state().display.display_scheme == scheme_white_on_black;
    });
    locks_seen->events.clear();
    choose_print();
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(all_as_expected);
    EXPECT_EQ(printer->pages(), 6);
    EXPECT_TRUE(printer->ended());
    EXPECT_EQ(state().display.display_scheme, scheme_color);
    EXPECT_TRUE(platform.window.enabled());
    const auto& first = printer->page(0).calls();
    const auto fill = std::find_if(first.begin(), first.end(),
                                   [](const canvas_call& k) { return k.op == canvas_op::fill_rectangle; });
    ASSERT_NE(fill, first.end());
    EXPECT_EQ(fill->brush_value.colour_value, colour_black);
    // wbymutex then hwndmutex for the job's copy, given back in the same order.
    using e = recording_locks::event;
    const std::vector<e> job_locks(locks_seen->events.begin(), locks_seen->events.begin() + 4);
    EXPECT_EQ(job_locks, (std::vector<e>{{true, wbymutex}, {true, hwndmutex}, {false, wbymutex}, {false, hwndmutex}}));
}

// Cancel in the abort dialog, pressed while the pages are drawn, abandons the job: no more
// pages, no message, and everything is as before the job.
TEST_F(print_test, cancel_in_the_abort_dialog) {
    with_results();
    auto printer = platform.common.answer_print_with_new_device();
    platform.dialogs.expect("Print screens", {"press 1"});
    int dispatches = 0;
    platform.window.set_on_dispatch([&] {
        if (++dispatches == 5) platform.dialogs.play_on_modeless({"press 2"});
    });
    choose_print();
    EXPECT_TRUE(printer->aborted());
    EXPECT_FALSE(printer->ended());
    EXPECT_LT(printer->pages(), 6);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(platform.window.enabled());
    EXPECT_FALSE(platform.dialogs.modeless_open());
}

// A command that arrives while the job dispatches events waits for the job's end, then runs.
TEST_F(print_test, commands_wait_for_the_job) {
    with_results();
    state().view_mode = cmd_view_data;
    auto printer = platform.common.answer_print_with_new_device();
    platform.dialogs.expect("Print screens", {"press 1"});
    bool sent = false;
    platform.window.set_on_dispatch([&] {
        if (sent) return;
        sent = true;
        window->on_command(cmd_view_room);
        EXPECT_EQ(state().view_mode, cmd_view_data);
    });
    choose_print();
    EXPECT_EQ(printer->pages(), 6);
    EXPECT_EQ(state().view_mode, cmd_view_data);
    platform.window.run_posted_commands();
    EXPECT_EQ(state().view_mode, cmd_view_room);
}

// "Printer Set&up..." only asks for the printer; nothing is printed.
TEST_F(print_test, printer_setup_prints_nothing) {
    platform.common.answer_printer_setup(true);
    ASSERT_TRUE(platform.window.choose(menu_file, cmd_printer_setup));
    EXPECT_EQ(platform.common.setup_requests(), 1);
    EXPECT_EQ(platform.common.print_requests(), 0);
    EXPECT_TRUE(platform.dialogs.runs().empty());
}

// The printer fonts follow the stored choice, not the stored scale: a names.ini written with
// a scale of 0 for "much smaller" still prints with fonts of a height.
TEST_F(print_test, printer_fonts_from_the_stored_choice) {
    print_settings& s = state().names_file.print;
    s.font_size_choice = 0;
    s.font_scale = 0.0f;
    auto printer = platform.common.answer_print_with_new_device();
    platform.dialogs.expect("Print screens", {"press 1"});
    choose_print();
    ASSERT_EQ(printer->pages(), 1);
    const font_description expected =
        printer_font_set(state().display.stored.screen_font, *printer, 0).font[font_normal];
    EXPECT_NE(expected.height, 0);
    EXPECT_EQ(state().display.font_sets[font_set_printer].font[font_normal].height, expected.height);
}

class contended_print_test : public shell_test {};

// Another instance holds the locks: the job waits for them with the abort dialog answering,
// the title says why, and the title comes back when the job has them; Cancel while waiting
// gives up.
TEST_F(contended_print_test, waits_for_another_instance) {
    contended_locks* locks = nullptr;
    ASSERT_EQ(start(startup_with(locks)), 0);
    window->set_lock_timing(
        window_lock_timing{std::chrono::milliseconds(1), std::chrono::milliseconds(1), std::chrono::milliseconds(0)});
    state().shared.results.evaluations_recorded = 1;
    const std::string title = platform.window.title();

    locks->refusals = 20;
    auto printer = platform.common.answer_print_with_new_device();
    platform.dialogs.expect("Print screens", {"press 1"});
    std::string busy_title;
    platform.window.set_on_dispatch([&] {
        if (locks->refusals > 0) busy_title = platform.window.title();
    });
    ASSERT_TRUE(platform.window.choose(menu_file, cmd_print));
    EXPECT_EQ(busy_title, state().window_title + busy_title_suffix);
    EXPECT_EQ(platform.window.title(), state().window_title);
    EXPECT_EQ(printer->pages(), 6);
    EXPECT_TRUE(printer->ended());

    locks->refusals = 1000000;
    printer = platform.common.answer_print_with_new_device();
    platform.dialogs.expect("Print screens", {"press 1"});
    int waits = 0;
    platform.window.set_on_dispatch([&] {
        if (++waits == 10) platform.dialogs.play_on_modeless({"press 2"});
    });
    ASSERT_TRUE(platform.window.choose(menu_file, cmd_print));
    EXPECT_TRUE(printer->aborted());
    EXPECT_EQ(printer->pages_ended(), 0);
    EXPECT_TRUE(platform.boxes.requests().empty());
    locks->refusals = 0;
}

// A run goes on recording while a job prints: the job copies the results once, under the
// locks, and lets go, so an evaluation that finishes while the pages are drawn takes the
// locks at once, and the pages still show the results as they were copied.
TEST_F(contended_print_test, a_run_records_while_the_job_prints) {
    contended_locks* locks = nullptr;
    ASSERT_EQ(start(startup_with(locks)), 0);
    state().shared.results.evaluations_recorded = 1;
    state().shared.solutions_found = 3;

    auto printer = platform.common.answer_print_with_new_device();
    platform.dialogs.expect("Print screens", {"press 1"});
    bool tried = false;
    bool recorded = false;
    platform.window.set_on_dispatch([&] {
        // The first question of the second page, before the Data page is drawn on it.
        if (tried || printer->pages() != 2) return;
        tried = true;
        // An evaluation ending on the worker thread, which takes the locks as the engine does.
        // The bound only keeps a job that still held them from hanging the test.
        std::thread worker([&] {
            const timed_held_locks held(locks, std::chrono::seconds(10), wbymutex, hwndmutex);
            if (!held.held()) return;
            state().shared.solutions_found = 42;
            ++state().shared.results.evaluations_recorded;
            recorded = true;
        });
        worker.join();
    });
    ASSERT_TRUE(platform.window.choose(menu_file, cmd_print));
    EXPECT_TRUE(tried);
    EXPECT_TRUE(recorded);
    ASSERT_EQ(printer->pages(), 6);
    EXPECT_TRUE(printer->ended());
    EXPECT_TRUE(printer->page(1).wrote("3 solutions found "));
    EXPECT_FALSE(printer->page(1).wrote("42 solutions found "));
    EXPECT_EQ(state().shared.solutions_found, 42);
}

}  // namespace
}  // namespace tessaly::testing
