#include "dialog_control_cases.h"

namespace tessaly {

using namespace sample;

dialog_template control_sample() {
    dialog_template t;
    t.name = "ControlSample";
    t.caption = "Controls";
    t.cx = 260;
    t.cy = 200;
    t.controls = {
        {edit, dialog_control::edit, "start", 10, 10, 80, 12},
        {combo, dialog_control::combo_box, "ignored", 10, 26, 80, 60},
        {listed, dialog_control::combo_box_listed, "ignored", 100, 10, 80, 60},
        {drop_down, dialog_control::drop_down_list, "ignored", 190, 10, 60, 60},
        {list, dialog_control::list_box, "ignored", 190, 80, 60, 60},
        {radio_a1, dialog_control::radio_button, "A1", 10, 80, 40, 10},
        {radio_a2, dialog_control::radio_button, "A2", 10, 92, 40, 10},
        {-1, dialog_control::static_text, "&Between", 10, 104, 40, 10},
        {radio_b1, dialog_control::radio_button, "B1", 10, 116, 40, 10},
        {radio_b2, dialog_control::radio_button, "B2", 10, 128, 40, 10},
        {check, dialog_control::check_box, "&Option", 60, 80, 60, 10},
        {button, dialog_control::default_push_button, "&OK", 60, 160, 40, 14},
        {label, dialog_control::static_text, "&Label && more", 60, 100, 80, 10},
        {bar, dialog_control::scroll_bar_horizontal, "", 60, 120, 80, 10},
        {frame, dialog_control::group_box, "&Frame", 150, 150, 60, 30},
        {0, dialog_control::edit, "unnamed", 110, 160, 30, 12},
        {twice, dialog_control::edit, "first", 10, 180, 40, 12},
        {twice, dialog_control::check_box, "second", 60, 180, 40, 10},
    };
    return t;
}

namespace {

void add_entries(dialog_controls& d, int control) {
    for (const char* entry : {"alpha", "beta", "a rather longer entry"}) d.add_item(control, entry);
}

const std::vector<control_case> cases = {
    // An edit box starts with its template text; the lists and combo boxes start empty.
    {"template_texts",
     [](control_driver& d) {
         EXPECT_EQ(d.controls().text(edit), "start");
         for (int c : {combo, listed, drop_down, list, bar}) EXPECT_EQ(d.controls().text(c), "") << c;
         EXPECT_EQ(d.controls().selected_item(list), -1);
     }},
    // Without a limit set an edit box holds the default number of characters.
    {"default_limit",
     [](control_driver& d) {
         d.controls().set_text(edit, std::string(default_text_limit + 5, 'x'));
         EXPECT_EQ(d.controls().text(edit).size(), static_cast<std::size_t>(default_text_limit));
     }},
    // Lowering a limit cuts the text held; raising it again brings nothing back.
    {"limit_cuts_the_text_held",
     [](control_driver& d) {
         d.controls().set_text(edit, "abcdefgh");
         d.controls().set_text_limit(edit, 4);
         EXPECT_EQ(d.controls().text(edit), "abcd");
         d.controls().set_text_limit(edit, 10);
         EXPECT_EQ(d.controls().text(edit), "abcd");
         d.controls().set_text(edit, "abcdefghijkl");
         EXPECT_EQ(d.controls().text(edit), "abcdefghij");
     }},
    // A limit of 0 (or below) is the default limit again, never an empty box.
    {"limit_zero_is_the_default",
     [](control_driver& d) {
         for (int limit : {0, -3}) {
             d.controls().set_text_limit(edit, 2);
             d.controls().set_text_limit(edit, limit);
             d.controls().set_text(edit, "12345678");
             EXPECT_EQ(d.controls().text(edit), "12345678") << limit;
         }
     }},
    // What the user types is cut at the limit, in an edit box and in a combo box's line.
    {"typing_is_cut_at_the_limit",
     [](control_driver& d) {
         for (int c : {edit, combo, listed}) {
             d.controls().set_text_limit(c, 3);
             d.type(c, "12345");
             EXPECT_EQ(d.controls().text(c), "123") << c;
         }
         EXPECT_TRUE(d.reported.empty());
     }},
    // A limit counts characters, not bytes; one beyond U+FFFF counts two.
    {"limit_counts_characters",
     [](control_driver& d) {
         d.controls().set_text_limit(edit, 2);
         d.controls().set_text(edit,
                               "\xc3\xa9\xe2\x82\xac"
                               "x");
         EXPECT_EQ(d.controls().text(edit), "\xc3\xa9\xe2\x82\xac");
         d.controls().set_text(edit,
                               "\xf0\x9f\x98\x80"
                               "a");
         EXPECT_EQ(d.controls().text(edit), "\xf0\x9f\x98\x80");
     }},
    // Bytes that are not UTF-8 are taken as Latin-1 characters.
    {"latin1_bytes",
     [](control_driver& d) {
         d.controls().set_text(edit, "\xe9t\xe9");
         EXPECT_EQ(d.controls().text(edit), "\xc3\xa9t\xc3\xa9");
     }},
    // Static texts drop their "&" marks, buttons and frames keep them.
    {"mnemonic_marks",
     [](control_driver& d) {
         EXPECT_EQ(d.controls().text(label), "Label & more");
         d.controls().set_text(label, "A&&B &C");
         EXPECT_EQ(d.controls().text(label), "A&B C");
         EXPECT_EQ(d.controls().text(button), "&OK");
         EXPECT_EQ(d.controls().text(check), "&Option");
         d.controls().set_text(frame, "&Other");
         EXPECT_EQ(d.controls().text(frame), "&Other");
     }},
    // Only check boxes and radio buttons can be checked.
    {"only_check_boxes_and_radios_check",
     [](control_driver& d) {
         for (int c : {check, radio_b1, button, edit, frame}) d.controls().set_checked(c, true);
         EXPECT_TRUE(d.controls().checked(check));
         EXPECT_TRUE(d.controls().checked(radio_b1));
         for (int c : {button, edit, frame}) EXPECT_FALSE(d.controls().checked(c)) << c;
         d.controls().set_checked(check, false);
         EXPECT_FALSE(d.controls().checked(check));
     }},
    // A click toggles a check box and reports it; a push button only reports.
    {"clicks_report",
     [](control_driver& d) {
         d.click(check);
         EXPECT_TRUE(d.controls().checked(check));
         d.click(check);
         EXPECT_FALSE(d.controls().checked(check));
         d.click(button);
         EXPECT_EQ(d.reported, (std::vector<int>{check, check, button}));
     }},
    // select_radio sets exactly one of the range; a click clears only its own run.
    {"radio_runs",
     [](control_driver& d) {
         d.controls().select_radio(radio_a1, radio_b2, radio_a2);
         EXPECT_TRUE(d.controls().checked(radio_a2));
         d.controls().set_checked(radio_b2, true);
         d.click(radio_a1);
         EXPECT_TRUE(d.controls().checked(radio_a1));
         EXPECT_FALSE(d.controls().checked(radio_a2));
         EXPECT_TRUE(d.controls().checked(radio_b2)) << "another run is left alone";
         d.click(radio_a1);
         EXPECT_TRUE(d.controls().checked(radio_a1)) << "a click never unchecks a radio button";
         EXPECT_EQ(d.reported, (std::vector<int>{radio_a1, radio_a1}));
     }},
    // A disabled control takes no click and reports nothing; enabling it again restores it.
    {"disabled_controls",
     [](control_driver& d) {
         d.controls().set_enabled(check, false);
         d.controls().set_enabled(button, false);
         EXPECT_FALSE(d.enabled(check));
         EXPECT_TRUE(d.enabled(edit));
         d.click(check);
         d.click(button);
         EXPECT_FALSE(d.controls().checked(check));
         EXPECT_TRUE(d.reported.empty());
         d.controls().set_enabled(check, true);
         EXPECT_TRUE(d.enabled(check));
         d.click(check);
         EXPECT_EQ(d.reported, (std::vector<int>{check}));
     }},
    // A scroll bar starts at 0..0 and keeps its position inside its range; a high below the
    // low is the low.
    {"scroll_positions_are_clamped",
     [](control_driver& d) {
         dialog_controls& c = d.controls();
         EXPECT_EQ(c.scroll_position(bar), 0);
         c.set_scroll_position(bar, 7);
         EXPECT_EQ(c.scroll_position(bar), 0);
         c.set_scroll_range(bar, 0, 10);
         c.set_scroll_position(bar, 15);
         EXPECT_EQ(c.scroll_position(bar), 10);
         c.set_scroll_position(bar, -3);
         EXPECT_EQ(c.scroll_position(bar), 0);
         c.set_scroll_range(bar, 5, 8);
         EXPECT_EQ(c.scroll_position(bar), 5);
         c.set_scroll_range(bar, 20, 12);
         c.set_scroll_position(bar, 15);
         EXPECT_EQ(c.scroll_position(bar), 20);
         c.set_scroll_position(edit, 4);
         EXPECT_EQ(c.scroll_position(edit), 0) << "only a scroll bar has a position";
     }},
    // Adding entries selects nothing; selecting puts the entry in the line; set_text leaves
    // nothing selected; selecting no entry or clearing the list empties the line.
    {"combo_box_selection_and_text",
     [](control_driver& d) {
         dialog_controls& c = d.controls();
         for (int box : {combo, listed}) {
             c.set_text(box, "typed");
             add_entries(c, box);
             EXPECT_EQ(c.selected_item(box), -1) << box;
             EXPECT_EQ(c.text(box), "typed") << box;
             c.set_text_limit(box, 4);
             c.select_item(box, 2);
             EXPECT_EQ(c.text(box), "a rather longer entry") << "the entry is not cut: " << box;
             c.set_text(box, "other text");
             EXPECT_EQ(c.selected_item(box), -1) << box;
             EXPECT_EQ(c.text(box), "othe") << box;
             c.select_item(box, 1);
             c.select_item(box, 7);
             EXPECT_EQ(c.selected_item(box), -1) << box;
             EXPECT_EQ(c.text(box), "") << box;
             c.select_item(box, 0);
             c.clear_items(box);
             EXPECT_EQ(c.selected_item(box), -1) << box;
             EXPECT_EQ(c.text(box), "") << box;
         }
     }},
    // A drop-down list has no line: set_text changes nothing, its selection included.
    {"drop_down_list_has_no_line",
     [](control_driver& d) {
         dialog_controls& c = d.controls();
         add_entries(c, drop_down);
         c.set_text(drop_down, "typed");
         EXPECT_EQ(c.text(drop_down), "");
         c.select_item(drop_down, 1);
         c.set_text(drop_down, "typed");
         EXPECT_EQ(c.selected_item(drop_down), 1);
         EXPECT_EQ(c.text(drop_down), "beta");
     }},
    // A list box has no text, and set_text leaves its selection alone.
    {"list_box_keeps_its_selection",
     [](control_driver& d) {
         dialog_controls& c = d.controls();
         add_entries(c, list);
         EXPECT_EQ(c.selected_item(list), -1);
         c.select_item(list, 2);
         c.set_text(list, "typed");
         EXPECT_EQ(c.selected_item(list), 2);
         EXPECT_EQ(c.text(list), "");
         c.select_item(list, 3);
         EXPECT_EQ(c.selected_item(list), -1);
         c.select_item(list, 1);
         c.clear_items(list);
         EXPECT_EQ(c.selected_item(list), -1);
     }},
    // Controls without entries take none.
    {"entries_only_in_lists",
     [](control_driver& d) {
         d.controls().add_item(edit, "entry");
         d.controls().select_item(edit, 0);
         EXPECT_EQ(d.controls().selected_item(edit), -1);
         EXPECT_EQ(d.controls().text(edit), "start");
     }},
    // The user's choice of an entry selects it and reports the control; typing in a combo
    // box's line then leaves nothing selected.
    {"choosing_and_typing",
     [](control_driver& d) {
         dialog_controls& c = d.controls();
         for (int box : {combo, listed, drop_down, list}) add_entries(c, box);
         for (int box : {combo, listed, drop_down, list}) {
             d.choose(box, 1);
             EXPECT_EQ(c.selected_item(box), 1) << box;
         }
         EXPECT_EQ(d.reported, (std::vector<int>{combo, listed, drop_down, list}));
         for (int box : {combo, listed, drop_down}) EXPECT_EQ(c.text(box), "beta") << box;
         for (int box : {combo, listed}) {
             d.type(box, "own");
             EXPECT_EQ(c.selected_item(box), -1) << box;
             EXPECT_EQ(c.text(box), "own") << box;
         }
     }},
    // 0 and -1 name no control, and of two controls with one number only the first is reached.
    {"control_numbers",
     [](control_driver& d) {
         dialog_controls& c = d.controls();
         for (int id : {0, -1, 999}) {
             c.set_text(id, "x");
             c.set_checked(id, true);
             c.add_item(id, "x");
             c.select_item(id, 0);
             EXPECT_EQ(c.text(id), "") << id;
             EXPECT_FALSE(c.checked(id)) << id;
             EXPECT_EQ(c.selected_item(id), -1) << id;
             EXPECT_FALSE(d.enabled(id)) << id;
         }
         EXPECT_EQ(c.text(twice), "first");
         c.set_checked(twice, true);
         EXPECT_FALSE(c.checked(twice)) << "the second control numbered alike is out of reach";
     }},
};

}  // namespace

const std::vector<control_case>& control_cases() { return cases; }

std::string control_case_name(const ::testing::TestParamInfo<control_case>& info) { return info.param.name; }

}  // namespace tessaly
