// A printer that keeps each page as a recording canvas. Failures can be injected to test
// the printing code's error paths.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"
#include "support/recording_canvas.h"

namespace tessaly {

// A page 8 x 11 inches at 600 dots per inch, 279 mm high.
inline constexpr rectangle recorded_page{0, 0, 4800, 6600};
inline constexpr int recorded_page_height_mm = 279;

class recording_print_device : public print_device {
public:
    bool start_document(const std::string& job_name) override;
    canvas* start_page() override;
    bool end_page() override;
    bool end_document() override;
    void abort_document() override;
    rectangle page_rectangle() const override { return page_; }
    int vertical_size_mm() const override { return height_mm_; }
    int vertical_resolution() const override { return page_.height(); }
    bool can_transfer_bitmaps() const override { return bitmaps_; }

    void set_page(const rectangle& page, int height_mm) {
        page_ = page;
        height_mm_ = height_mm;
    }
    // Pages started from now on measure characters by their font's height.
    void set_width_follows_height(bool follows) { width_follows_height_ = follows; }
    void fail_start_document() { fail_start_ = true; }
    void fail_end_document() { fail_end_ = true; }
    void refuse_bitmaps() { bitmaps_ = false; }
    // start_page fails when asked for page `page` (1-based).
    void fail_page(int page) { fail_page_ = page; }

    const std::string& job_name() const { return job_name_; }
    int pages() const { return static_cast<int>(pages_.size()); }
    recording_canvas& page(int index) { return *pages_.at(index); }
    bool started() const { return started_; }
    bool ended() const { return ended_; }
    bool aborted() const { return aborted_; }
    int pages_ended() const { return pages_ended_; }

private:
    rectangle page_ = recorded_page;
    int height_mm_ = recorded_page_height_mm;
    bool fail_start_ = false;
    bool fail_end_ = false;
    bool bitmaps_ = true;
    bool width_follows_height_ = false;
    int fail_page_ = 0;
    std::string job_name_;
    std::vector<std::unique_ptr<recording_canvas>> pages_;
    bool started_ = false;
    bool ended_ = false;
    bool aborted_ = false;
    int pages_ended_ = 0;
};

}  // namespace tessaly
