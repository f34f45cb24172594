// Menu bar, popup menu and keyboard accelerator descriptions. The program's own tables are
// data in resources/; the window hosts build real (or scripted) menus from them.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

// One entry of a menu. A popup (submenu) has a non-empty `submenu` and normally command 0.
// `text` may carry an "&" mnemonic and, after a "\t", the shortcut text shown at the right.
struct menu_item {
    int command = 0;
    std::string text;
    bool grayed = false;
    bool checked = false;
    bool separator = false;
    std::vector<menu_item> submenu;
};

// A whole menu: for a menu bar the items are the top-level popups; for a right-click menu
// the first item's submenu is what is shown.
struct menu_template {
    std::vector<menu_item> items;
};

// Keyboard shortcut mapped to a command. `key` is an upper-case letter or digit in ASCII,
// or one of the virtual key codes below for the keys that have no character.
struct accelerator {
    int key = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    int command = 0;
};

// Codes for non-character keys in accelerator::key (kept clear of the ASCII range).
namespace virtual_key {
inline constexpr int f1 = 0x1001;
inline constexpr int f2 = 0x1002;
inline constexpr int f3 = 0x1003;
inline constexpr int f4 = 0x1004;
inline constexpr int f5 = 0x1005;
inline constexpr int f6 = 0x1006;
inline constexpr int f7 = 0x1007;
inline constexpr int f8 = 0x1008;
inline constexpr int f9 = 0x1009;
inline constexpr int f10 = 0x100a;
inline constexpr int f11 = 0x100b;
inline constexpr int f12 = 0x100c;
inline constexpr int insert = 0x1010;
inline constexpr int del = 0x1011;
inline constexpr int escape = 0x1012;
inline constexpr int enter = 0x1013;
inline constexpr int tab = 0x1014;
inline constexpr int backspace = 0x1015;
inline constexpr int home = 0x1016;
inline constexpr int end = 0x1017;
inline constexpr int page_up = 0x1018;
inline constexpr int page_down = 0x1019;
inline constexpr int left = 0x101a;
inline constexpr int right = 0x101b;
inline constexpr int up = 0x101c;
inline constexpr int down = 0x101d;
}  // namespace virtual_key

}  // namespace tessaly
