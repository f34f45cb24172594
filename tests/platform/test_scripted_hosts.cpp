#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "sample_menus.h"
#include "support/scripted_platform.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

using namespace sample;

struct recording_events : input_recording_events {
    std::vector<int> commands;
    std::vector<std::string> order;
    scripted_main_window* window = nullptr;
    void on_command(int command) override {
        commands.push_back(command);
        // Exit posts itself once more, as the exit sequence does after a stop.
        if (command == cmd_stop && window) window->post_command(cmd_exit);
    }
    void on_erase(canvas&, const rectangle&) override { order.push_back("erase"); }
    void on_paint(canvas& c, const rectangle& r) override {
        order.push_back("paint");
        c.fill_rectangle(r, brush{0});
    }
    void on_resize(const rectangle&) override { order.push_back("resize"); }
    void on_close_requested() override { order.push_back("close"); }
    void on_right_click(int x, int y) override {
        if (window) window->show_popup_menu(x, y);
    }
};

struct scripted_window_test : ::testing::Test {
    scripted_main_window window{bar(), right_click(), keys()};
    recording_events events;
    void SetUp() override {
        events.window = &window;
        window.set_events(&events);
    }
};

// A drag is a press, a move half-way, a move to its end and a release; a key no accelerator
// takes reaches the window's logic, whose answer comes back.
TEST_F(scripted_window_test, drags_and_keys_reach_the_events) {
    window.drag(10, 20, 30, 60);
    EXPECT_TRUE(window.key(virtual_key::tab, true));
    EXPECT_FALSE(window.key('A'));
    const std::vector<std::string> expected = {"press 10,20",
                                               "move 20,40",
                                               "move 30,60",
                                               "release 30,60",
                                               "key " + std::to_string(virtual_key::tab) + " shift",
                                               "key 65"};
    EXPECT_EQ(events.input, expected);
}

// Items start as the template says; a grayed item cannot be chosen until it is enabled.
TEST_F(scripted_window_test, grayed_items_cannot_be_chosen) {
    EXPECT_FALSE(window.item_enabled(3, cmd_stop));
    EXPECT_FALSE(window.choose(3, cmd_stop));
    window.set_item_state(3, cmd_stop, menu_enabled);
    EXPECT_TRUE(window.choose(3, cmd_stop));
    window.set_item_state(3, cmd_start, menu_grayed);
    EXPECT_FALSE(window.choose(3, cmd_start));
    EXPECT_EQ(events.commands, (std::vector<int>{cmd_stop}));
}

// Items are found by command in nested submenus, and only under the position given.
TEST_F(scripted_window_test, items_are_found_in_nested_submenus) {
    window.set_item_checked(1, cmd_colour, true);
    EXPECT_TRUE(window.item_checked(1, cmd_colour));
    EXPECT_FALSE(window.item_checked(0, cmd_colour));
    window.set_item_checked(0, cmd_colour, true);  // not under "&File": nothing happens
    EXPECT_EQ(window.bar_item(0, cmd_colour), nullptr);
    ASSERT_NE(window.bar_item(1, cmd_metric), nullptr);
    EXPECT_EQ(window.bar_item(1, cmd_metric)->text, "&Metric Units");
}

// A grayed top-level menu blocks its items and their accelerators.
TEST_F(scripted_window_test, grayed_submenu_blocks_items_and_accelerators) {
    window.set_submenu_enabled(2, false);
    EXPECT_FALSE(window.choose(2, cmd_advanced));
    EXPECT_FALSE(window.press_keys('E', true, false, false));
    window.set_submenu_enabled(2, true);
    EXPECT_TRUE(window.press_keys('e', true, false, false));
    EXPECT_EQ(events.commands, (std::vector<int>{cmd_advanced}));
}

// Accelerators match their keys exactly and do nothing while their item is grayed.
TEST_F(scripted_window_test, accelerators_follow_their_menu_items) {
    EXPECT_FALSE(window.press_keys('P', true, true, false));  // Stop is grayed
    EXPECT_TRUE(window.press_keys('P', true, false, false));  // Print
    EXPECT_FALSE(window.press_keys('Q', true, false, false));
    EXPECT_EQ(events.commands, (std::vector<int>{cmd_print}));
}

// The right-click menu has check marks of its own, apart from the menu bar's.
TEST_F(scripted_window_test, popup_checks_are_separate) {
    window.set_popup_item_checked(cmd_metric, true);
    EXPECT_TRUE(window.popup_item_checked(cmd_metric));
    EXPECT_FALSE(window.item_checked(1, cmd_metric));
    window.right_click(40, 50);
    ASSERT_EQ(window.popups().size(), 1u);
    EXPECT_EQ(window.popups()[0].x, 40);
    EXPECT_TRUE(window.choose_popup(cmd_metric));
    EXPECT_FALSE(window.choose_popup(cmd_print));
}

// Posted commands wait until drained, then run in order, including those posted meanwhile.
TEST_F(scripted_window_test, posted_commands_run_in_order_when_drained) {
    window.set_item_state(3, cmd_stop, menu_enabled);
    window.post_command(cmd_stop);
    window.post_command(cmd_print);
    EXPECT_TRUE(events.commands.empty());
    EXPECT_EQ(window.run_posted_commands(), 3);
    EXPECT_EQ(events.commands, (std::vector<int>{cmd_stop, cmd_print, cmd_exit}));
}

// Painting erases only after an invalidation, and always paints.
TEST_F(scripted_window_test, paint_erases_only_after_invalidation) {
    window.paint();
    window.invalidate();
    window.paint();
    EXPECT_EQ(events.order, (std::vector<std::string>{"paint", "erase", "paint"}));
    EXPECT_EQ(window.invalidations(), 1);
    EXPECT_EQ(window.back_buffer().rectangles().size(), 2u);
}

// Repaint requests and posted commands from another thread are all recorded.
TEST_F(scripted_window_test, worker_thread_requests_are_counted) {
    std::thread worker([this] {
        for (int i = 0; i < 100; ++i) {
            window.request_repaint();
            window.post_command(cmd_print);
        }
    });
    worker.join();
    EXPECT_EQ(window.repaint_requests(), 100);
    EXPECT_EQ(window.posted_commands().size(), 100u);
}

// The close button and resizing reach the window's logic; destroy and the title are kept.
TEST_F(scripted_window_test, close_resize_title_and_destroy) {
    window.close_button();
    window.resize(640, 480);
    window.set_title("Tessaly: room.roi");
    window.destroy();
    EXPECT_EQ(events.order, (std::vector<std::string>{"close", "resize"}));
    EXPECT_EQ(window.client_rectangle().width(), 640);
    EXPECT_EQ(window.title(), "Tessaly: room.roi");
    EXPECT_TRUE(window.destroyed());
}

// Boxes get their queued answers in order, then their default, counted as unscripted and
// failing the test.
TEST(scripted_message_boxes, answers_in_order_then_defaults) {
    scripted_message_boxes boxes;
    boxes.answer({box_answer::no, box_answer::ok});
    message_box_request question{"use metric units?", "Do you wish to ... ", box_icon::question, box_buttons::yes_no,
                                 box_answer::yes};
    EXPECT_EQ(boxes.show(question), box_answer::no);
    EXPECT_EQ(boxes.show(question), box_answer::ok);
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(boxes.show(question), box_answer::yes),
                            "unscripted message box \"use metric units?\"");
    EXPECT_EQ(boxes.unscripted(), 1);
    ASSERT_EQ(boxes.requests().size(), 3u);
    EXPECT_EQ(boxes.requests()[0].caption, "Do you wish to ... ");
    EXPECT_EQ(boxes.texts()[2], "use metric units?");
}

// An expected box gets the answer given, or its own default when none is; a box whose text
// does not begin with the expected one fails the test but still takes its turn.
TEST(scripted_message_boxes, expected_texts_are_checked_in_order) {
    scripted_message_boxes boxes;
    boxes.expect("Optimization has finished");
    boxes.expect("Do you wish to overwrite", box_answer::no);
    boxes.expect("Define procedure cancelled", box_answer::ok);
    const message_box_request finished{"Optimization has finished\n12 iterations", "Tessaly", box_icon::information,
                                       box_buttons::ok, box_answer::ok};
    const message_box_request overwrite{"Do you wish to overwrite results.dat?", "Tessaly", box_icon::question,
                                        box_buttons::yes_no, box_answer::yes};
    EXPECT_EQ(boxes.show(finished), box_answer::ok);
    EXPECT_EQ(boxes.show(overwrite), box_answer::no);
    EXPECT_NONFATAL_FAILURE(boxes.show(finished),
                            "message box \"Optimization has finished\n12 iterations\" shown where \"Define "
                            "procedure cancelled\" was expected");
    EXPECT_EQ(boxes.unscripted(), 0);
    EXPECT_EQ(boxes.pending_answers(), 0);
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_TRUE(boxes.shown()[2].scripted);
}

// File, colour and font dialogs answer from their queues; one with none left is cancelled and
// fails the test.
TEST(scripted_common_dialogs, answers_from_queues_then_cancel) {
    scripted_common_dialogs dialogs;
    dialogs.answer_open(std::string("/tmp/a.roi"));
    dialogs.answer_colour(rgb(1, 2, 3));
    dialogs.answer_custom_colours({rgb(9, 9, 9)});
    file_dialog_request request;
    request.title = "Load Configuration";
    EXPECT_EQ(dialogs.open_file(request), std::optional<std::string>("/tmp/a.roi"));
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dialogs.open_file(request), std::nullopt), "unscripted open-file dialog");
    colour custom[16] = {};
    EXPECT_EQ(dialogs.pick_colour(rgb(4, 5, 6), custom), std::optional<colour>(rgb(1, 2, 3)));
    EXPECT_EQ(custom[0], rgb(9, 9, 9));
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dialogs.pick_font(font_description{}), std::nullopt), "unscripted font dialog");
    EXPECT_EQ(dialogs.open_requests().size(), 2u);
    EXPECT_EQ(dialogs.colour_requests()[0], rgb(4, 5, 6));
    EXPECT_EQ(dialogs.unscripted(), 2);
}

// The printed pages stay with the test after the printing code drops the device.
TEST(scripted_common_dialogs, printed_pages_outlive_the_device) {
    scripted_common_dialogs dialogs;
    std::shared_ptr<recording_print_device> printer = dialogs.answer_print_with_new_device();
    {
        std::unique_ptr<print_device> device = dialogs.print_dialog();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->start_document("Tessaly screen print"));
        canvas* page = device->start_page();
        ASSERT_NE(page, nullptr);
        page->text_out(0, 0, "page one");
        EXPECT_TRUE(device->end_page());
        EXPECT_TRUE(device->end_document());
    }
    EXPECT_EQ(printer->job_name(), "Tessaly screen print");
    ASSERT_EQ(printer->pages(), 1);
    EXPECT_TRUE(printer->page(0).wrote("page one"));
    EXPECT_TRUE(printer->ended());
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(dialogs.print_dialog(), nullptr), "unscripted print dialog");
}

// An answer still queued when the hosts go fails the test, naming what was left, so a test
// cannot pass while the box or dialog it scripted never appeared.
TEST(scripted_hosts, answers_left_unused_fail_the_test) {
    EXPECT_NONFATAL_FAILURE(
        {
            scripted_message_boxes boxes;
            boxes.answer({box_answer::yes, box_answer::no});
        },
        "2 scripted message box answer(s) left unused");
    const struct {
        const char* name;
        void (*script)(scripted_common_dialogs&);
        const char* failure;
    } rows[] = {
        {"open", [](scripted_common_dialogs& d) { d.answer_open(std::nullopt); }, "1 scripted open-file answer(s)"},
        {"save", [](scripted_common_dialogs& d) { d.answer_save(std::string("a.roi")); },
         "1 scripted save-file answer(s)"},
        {"colour", [](scripted_common_dialogs& d) { d.answer_colour(rgb(1, 2, 3)); }, "1 scripted colour answer(s)"},
        {"font", [](scripted_common_dialogs& d) { d.answer_font(std::nullopt); }, "1 scripted font answer(s)"},
        {"print", [](scripted_common_dialogs& d) { d.answer_print_with_new_device(); }, "1 scripted print answer(s)"},
        {"setup", [](scripted_common_dialogs& d) { d.answer_printer_setup(true); },
         "1 scripted printer set-up answer(s)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NONFATAL_FAILURE(
            {
                scripted_common_dialogs dialogs;
                row.script(dialogs);
            },
            row.failure);
    }
}

// Every test program runs with a runtime folder of its own, made by its main: XDG_RUNTIME_DIR
// names a folder of mode 0700, ours, that no other program shares.
TEST(test_folders, runtime_folder_is_private) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(std::filesystem::path(runtime), test::private_runtime_directory());
    EXPECT_EQ(std::filesystem::path(runtime).filename().string().rfind("tessaly-runtime-", 0), 0u) << runtime;
    struct stat st {};
    ASSERT_EQ(::stat(runtime, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

// A test's temporary folder is private and goes with everything in it when the test ends.
TEST(test_folders, temporary_folder_is_removed_with_its_files) {
    std::filesystem::path made;
    {
        test::temp_directory dir;
        made = dir.path();
        std::filesystem::create_directory(dir.file("inner"));
        test::write_file(dir.file("inner/file"), "bytes");
        EXPECT_EQ(test::read_file(dir.file("inner/file")), "bytes");
        EXPECT_EQ(dir.app_directory(), made.string() + "/");
        struct stat st {};
        ASSERT_EQ(::stat(made.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

// Answers that were all taken leave nothing to report.
TEST(scripted_hosts, answers_all_used_pass) {
    scripted_message_boxes boxes;
    boxes.answer(box_answer::cancel);
    EXPECT_EQ(
        boxes.show(message_box_request{"text", "caption", box_icon::stop, box_buttons::ok_cancel, box_answer::ok}),
        box_answer::cancel);
    scripted_common_dialogs dialogs;
    dialogs.answer_printer_setup(true);
    EXPECT_TRUE(dialogs.printer_setup());
}

// Injected failures make the document or a page fail as a real printer would.
TEST(recording_print_device, injected_failures) {
    recording_print_device refusing;
    refusing.fail_start_document();
    EXPECT_FALSE(refusing.start_document("job"));
    EXPECT_EQ(refusing.start_page(), nullptr);

    recording_print_device second_page_fails;
    second_page_fails.fail_page(2);
    ASSERT_TRUE(second_page_fails.start_document("job"));
    EXPECT_NE(second_page_fails.start_page(), nullptr);
    EXPECT_TRUE(second_page_fails.end_page());
    EXPECT_EQ(second_page_fails.start_page(), nullptr);
    second_page_fails.abort_document();
    EXPECT_TRUE(second_page_fails.aborted());
    EXPECT_FALSE(second_page_fails.end_document());
}

}  // namespace
}  // namespace tessaly
