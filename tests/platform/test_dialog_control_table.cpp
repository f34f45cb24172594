// The table of control behaviours, played on the scripted host and the fuzz host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "dialog_control_cases.h"
#include "fuzz_dialog_host.h"
#include "support/scripted_dialog_host.h"

namespace tessaly {
namespace {

// Records what the dialog reports; the cases set the controls up themselves.
struct recording_handler : dialog_handler {
    explicit recording_handler(std::vector<int>& reported) : reported_(reported) {}
    void on_init(dialog_controls&) override {}
    void on_command(dialog_controls&, int control) override { reported_.push_back(control); }

private:
    std::vector<int>& reported_;
};

// The user's side as test scripts play it.
class scripted_driver final : public control_driver {
public:
    dialog_controls& controls() override { return controls_; }
    void type(int control, const std::string& text) override {
        play("type " + text + " in " + std::to_string(control));
    }
    void click(int control) override { play("press " + std::to_string(control)); }
    void choose(int control, int index) override {
        play("select " + std::to_string(index) + " in " + std::to_string(control));
    }
    bool enabled(int control) override { return controls_.enabled(control); }

private:
    void play(const std::string& step) { scripted_dialog_host::play(controls_, handler_, step, refused_); }

    scripted_controls controls_{control_sample()};
    recording_handler handler_{reported};
    std::vector<std::string> refused_;
};

// The user's side as the fuzz targets play it: each action spelled as the input bytes that
// make the fuzz host take it.
class fuzz_driver final : public control_driver {
public:
    dialog_controls& controls() override { return model_; }
    void type(int control, const std::string& text) override {
        std::vector<uint8_t> bytes{0, index_in(reach().text_boxes, control)};
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back('\n');
        play(bytes);
    }
    void click(int control) override {
        const bool push = std::count(reach().buttons.begin(), reach().buttons.end(), control) != 0;
        play({static_cast<uint8_t>(push ? 1 : 2), index_in(push ? reach().buttons : reach().checks, control)});
    }
    void choose(int control, int index) override {
        play({3, index_in(reach().lists, control), static_cast<uint8_t>(index)});
    }
    bool enabled(int control) override { return model_.enabled(control); }

private:
    // Taken after the case has set the controls up, as the host takes it after on_init.
    const fuzz::reachable_controls& reach() {
        if (!reach_) reach_ = std::make_unique<fuzz::reachable_controls>(model_);
        return *reach_;
    }
    static uint8_t index_in(const std::vector<int>& ids, int control) {
        const auto at = std::find(ids.begin(), ids.end(), control);
        EXPECT_NE(at, ids.end()) << "the fuzz host cannot reach control " << control;
        return static_cast<uint8_t>(at - ids.begin());
    }
    void play(const std::vector<uint8_t>& bytes) {
        fuzz::byte_stream input(bytes.data(), bytes.size());
        fuzz::play_user_step(model_, handler_, reach(), input);
        EXPECT_TRUE(input.empty()) << "the step took fewer bytes than it was given";
    }

    dialog_control_model model_{control_sample()};
    recording_handler handler_{reported};
    std::unique_ptr<fuzz::reachable_controls> reach_;
};

class scripted_control_table : public ::testing::TestWithParam<control_case> {};
class fuzz_control_table : public ::testing::TestWithParam<control_case> {};

// The scripted host's controls behave as the table states.
TEST_P(scripted_control_table, behaves_as_the_program_dialog) {
    scripted_driver driver;
    GetParam().check(driver);
}

// The fuzz host's controls behave as the table states.
TEST_P(fuzz_control_table, behaves_as_the_program_dialog) {
    fuzz_driver driver;
    GetParam().check(driver);
}

INSTANTIATE_TEST_SUITE_P(controls, scripted_control_table, ::testing::ValuesIn(control_cases()), control_case_name);
INSTANTIATE_TEST_SUITE_P(controls, fuzz_control_table, ::testing::ValuesIn(control_cases()), control_case_name);

}  // namespace
}  // namespace tessaly
