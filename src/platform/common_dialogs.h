// The system's common dialogs: file open/save, colour, font, print and printer set-up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace tessaly {

// A further kind of file the dialog offers, with the extension a name typed without one gets
// while it is chosen.
struct file_filter {
    std::string name;     // "Readable configuration file, JSON (*.json)"
    std::string pattern;  // "*.json"
    std::string extension;
};

struct file_dialog_request {
    std::string title;
    std::string filter_name;     // "Special configuration file format (*.roi)"
    std::string filter_pattern;  // "*.roi"
    std::string default_extension;
    std::string initial_name;  // full path last chosen
    std::string initial_folder;
    bool overwrite_prompt = false;  // save: ask before replacing
    bool must_exist = false;        // open: the file must exist
    // Offered after the filter above, which the dialog starts on.
    std::vector<file_filter> further_filters;
};

// A printer chosen in the print dialog: a canvas per page.
class print_device {
public:
    virtual ~print_device() = default;
    virtual bool start_document(const std::string& job_name) = 0;
    virtual canvas* start_page() = 0;
    virtual bool end_page() = 0;
    virtual bool end_document() = 0;
    virtual void abort_document() = 0;
    virtual rectangle page_rectangle() const = 0;  // device units
    virtual int vertical_size_mm() const = 0;
    virtual int vertical_resolution() const = 0;  // device units over the page height
    // Whether pictures can be copied onto the page (the wallpaper is one).
    virtual bool can_transfer_bitmaps() const = 0;
};

class common_dialogs {
public:
    virtual ~common_dialogs() = default;
    virtual std::optional<std::string> open_file(const file_dialog_request& r) = 0;
    virtual std::optional<std::string> save_file(const file_dialog_request& r) = 0;
    // custom: 16 colours, kept by the caller and updated by the dialog.
    virtual std::optional<colour> pick_colour(colour initial, colour custom[16]) = 0;
    virtual std::optional<font_description> pick_font(const font_description& initial) = 0;
    virtual std::unique_ptr<print_device> print_dialog() = 0;
    virtual bool printer_setup() = 0;
};

}  // namespace tessaly
