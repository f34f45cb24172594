// One table of what every dialog control does, run against each host that shows dialogs, so
// that the program's windows, the test scripts and the fuzz targets cannot drift apart.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dialog_host.h"
#include "platform/dialog_types.h"

namespace tessaly {

// One dialog, shown by one host, as the cases reach it: the handler's side through
// controls(), the user's through type, click and choose.
class control_driver {
public:
    virtual ~control_driver() = default;
    virtual dialog_controls& controls() = 0;
    // The user replaces the text of an edit box or a combo box's line.
    virtual void type(int control, const std::string& text) = 0;
    virtual void click(int control) = 0;
    // The user chooses an entry the list or combo box has.
    virtual void choose(int control, int index) = 0;
    virtual bool enabled(int control) = 0;
    // The controls reported to the handler, in order.
    std::vector<int> reported;
};

// The dialog every case runs on.
namespace sample {
inline constexpr int edit = 100, combo = 101, listed = 102, drop_down = 103, list = 104;
inline constexpr int radio_a1 = 105, radio_a2 = 106, radio_b1 = 107, radio_b2 = 108;
inline constexpr int check = 110, button = 111, label = 112, bar = 113, frame = 114, twice = 115;
}  // namespace sample
dialog_template control_sample();

struct control_case {
    const char* name;
    std::function<void(control_driver&)> check;
};
inline void PrintTo(const control_case& c, std::ostream* out) { *out << c.name; }
const std::vector<control_case>& control_cases();
std::string control_case_name(const ::testing::TestParamInfo<control_case>& info);

}  // namespace tessaly
