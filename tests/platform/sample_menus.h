// A small menu bar, right-click menu and accelerator table in the shape of the program's,
// shared by the tests of both window hosts.
#pragma once

#include <string>
#include <vector>

#include "platform/menu_types.h"
#include "platform/window_events.h"

namespace tessaly::sample {

constexpr int cmd_exit = 100, cmd_print = 103, cmd_metric = 501, cmd_colour = 1000, cmd_start = 201, cmd_stop = 202,
              cmd_advanced = 604;

inline menu_item item(int command, const char* text, bool grayed = false, bool checked = false) {
    menu_item m;
    m.command = command;
    m.text = text;
    m.grayed = grayed;
    m.checked = checked;
    return m;
}

inline menu_item separator() {
    menu_item m;
    m.separator = true;
    return m;
}

// Only text and submenu are set; command keeps the default of menu_item. Popups nest, as Display
// does inside Preferences in bar().
inline menu_item popup(const char* text, std::vector<menu_item> items) {
    menu_item m;
    m.text = text;
    m.submenu = std::move(items);
    return m;
}

// Positions: 0 "&File", 1 "&Edit", 2 "&Define", 3 "&Actions". Stop starts grayed, Color checked.
inline menu_template bar() {
    // Text after a tab is only part of the label. The working shortcuts come from keys(), which
    // has no entry for ALT+F4.
    menu_template t;
    t.items = {
        popup("&File", {item(cmd_print, "&Print...\tCTRL+P"), separator(), item(cmd_exit, "E&xit\tALT+F4")}),
        popup("&Edit", {popup("&Preferences", {item(cmd_metric, "&Metric Units"),
                                               popup("&Display", {item(cmd_colour, "&Color", false, true)})})}),
        popup("&Define", {item(cmd_advanced, "&Error Parameter Calculation...")}),
        popup("&Actions", {item(cmd_start, "&Start\tCTRL+SHIFT+S"), item(cmd_stop, "Sto&p\tCTRL+SHIFT+P", true)}),
    };
    return t;
}

inline menu_template right_click() {
    menu_template t;
    // Metric Units carries the same command here as under Preferences in bar().
    t.items = {popup("&Properties", {item(cmd_metric, "&Metric Units")})};
    return t;
}

inline std::vector<accelerator> keys() {
    auto key = [](int k, bool ctrl, bool shift, int command) {
        accelerator a;
        a.key = k;
        a.ctrl = ctrl;
        a.shift = shift;
        a.command = command;
        return a;
    };
    // P appears twice and differs only in shift: Ctrl+P gives 103, Ctrl+Shift+P gives 202. Ctrl+E
    // has an entry although its menu text shows no shortcut.
    return {key('P', true, false, cmd_print), key('S', true, true, cmd_start), key('P', true, true, cmd_stop),
            key('E', true, false, cmd_advanced)};
}

// Window events that write down the mouse and the keys they are given, as "press 10,20" and
// "key <code>" or "key <code> shift"; only Tab is taken as used.
struct input_recording_events : window_events {
    std::vector<std::string> input;
    void on_mouse_press(int x, int y) override { at("press", x, y); }
    void on_mouse_move(int x, int y) override { at("move", x, y); }
    void on_mouse_release(int x, int y) override { at("release", x, y); }
    bool on_key(int key, bool shift) override {
        input.push_back("key " + std::to_string(key) + (shift ? " shift" : ""));
        return key == virtual_key::tab;
    }

private:
    void at(const char* what, int x, int y) {
        input.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

}  // namespace tessaly::sample
