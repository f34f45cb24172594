#include "dialogs/save_results.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <sys/stat.h>

#include "config/atomic_file.h"
#include "config/file_reader.h"
#include "optimizer/temporary_results_file.h"
#include "resources/drawmenu.h"
#include "resources/save_results_dialogs.h"

namespace tessaly {
namespace {

// The results filter as the program has always shown it.
const char* const results_filter = "Comma and \"\" delimiated files (*.txt)|*.txt";

namespace fs = std::filesystem;

// Far more than the results of the longest run; the cap only keeps a copy from taking memory
// without end.
constexpr std::size_t max_results_copy_bytes = 256u * 1024u * 1024u;

// Copies `from` over `to` through the atomic writer, so a failed copy leaves an earlier file
// of that name as it was.
bool copy_results_file(const std::string& from, const std::string& to) {
    const file_read source = read_regular_file(from, max_results_copy_bytes);
    if (source.status != file_read_status::ok || source.more_follows) return false;
    return write_file_atomically(to, source.bytes);
}

// Whether two names lead to one file: by device and inode when both exist (a link, a
// relative name, a doubled slash), else by their normalised absolute paths.
bool same_file(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code error;
    if (fs::exists(a, error) && fs::exists(b, error)) {
        const bool same = fs::equivalent(a, b, error);
        return !error && same;
    }
    const auto normalised = [](const std::string& p) {
        std::error_code e;
        fs::path full = fs::absolute(p, e);
        if (e) full = p;
        const fs::path resolved = fs::weakly_canonical(full, e);
        return (e ? full : resolved).lexically_normal();
    };
    return normalised(a) == normalised(b);
}

// The question after a run: save the last run's results, or set the options of the next.
class file_save_after_handler final : public dialog_handler {
public:
    void on_init(dialog_controls& d) override {
        d.select_radio(ctl_save_after_previous_run, ctl_save_after_next_run_options, ctl_save_after_next_run_options);
    }
    void on_command(dialog_controls& d, int control) override {
        switch (control) {
            case ctl_save_after_previous_run:
            case ctl_save_after_next_run_options:
                d.select_radio(ctl_save_after_previous_run, ctl_save_after_next_run_options, control);
                break;
            case ctl_save_after_ok:
                d.end_dialog(d.checked(ctl_save_after_next_run_options) ? ctl_save_after_next_run_options
                                                                        : ctl_save_after_previous_run);
                break;
            case ctl_save_after_cancel:
                d.end_dialog(ctl_save_after_cancel);
                break;
            default:
                break;
        }
    }
};

// "Save all results and configuration". Every change takes effect at once, which is why
// the dialog has no Cancel; "&Yes" stands for mode 1 and "&No" for every other mode, in
// which the next run writes a temporary file.
class save_options_handler final : public dialog_handler {
public:
    save_options_handler(save_results& owner, message_boxes& boxes) : owner_(owner), boxes_(boxes) {}

    void on_init(dialog_controls& d) override { show_state(d, 0); }

    void on_command(dialog_controls& d, int control) override {
        results_file_state& s = owner_.state();
        int problem = 0;  // which selection a failure would be reported for
        switch (control) {
            case ctl_save_results_yes:
                if (results_file_chosen(s.results_file_name) || owner_.choose_results_file() == 1) {
                    s.results_file_mode = results_mode_named;
                }
                problem = 3;
                break;
            case ctl_save_results_no:
                s.results_file_mode = results_mode_none;
                problem = 4;
                break;
            case ctl_save_results_set_filename:
                if (owner_.choose_results_file() == 1 && s.results_file_mode == results_mode_saved) {
                    s.results_file_mode = results_mode_named;
                }
                problem = 5;
                break;
            case ctl_save_results_ok:
                d.end_dialog(control);
                return;
            default:
                return;
        }
        show_state(d, problem);
    }

private:
    void show_state(dialog_controls& d, int problem) {
        const int wanted =
            owner_.state().results_file_mode == results_mode_named ? ctl_save_results_yes : ctl_save_results_no;
        d.select_radio(ctl_save_results_yes, ctl_save_results_no, wanted);
        if (problem != 0 && !d.checked(wanted)) {
            show_message(boxes_, "Radio button check problem " + std::to_string(problem), "Stop!", box_icon::stop);
        }
        d.set_text(ctl_save_results_name, owner_.state().results_file_name);
    }

    save_results& owner_;
    message_boxes& boxes_;
};

}  // namespace

bool results_file_chosen(const std::string& name) { return !name.empty() && name != no_results_file_name; }

save_results::save_results(std::atomic<int32_t>& results_unsaved, message_boxes& boxes, dialog_host& dialogs,
                           common_dialogs& common)
    : save_results(own_state_, results_unsaved, boxes, dialogs, common) {}

save_results::save_results(results_file_state& state, std::atomic<int32_t>& results_unsaved, message_boxes& boxes,
                           dialog_host& dialogs, common_dialogs& common)
    : state_(state), results_unsaved_(results_unsaved), boxes_(boxes), dialogs_(dialogs), common_(common) {}

void save_results::save_results_command() {
    if (results_unsaved_ == 0) {
        run_save_options_dialog();
        return;
    }
    file_save_after_handler question;
    const int answer = dialogs_.run_modal(file_save_after_template(), question);
    if (answer == ctl_save_after_next_run_options) {
        run_save_options_dialog();
    } else if (answer == ctl_save_after_previous_run) {
        save_previous_run();
    }
}

void save_results::run_save_options_dialog() {
    save_options_handler options(*this, boxes_);
    dialogs_.run_modal(save_results_template(), options);
}

void save_results::save_previous_run() {
    const std::string name_before = state_.results_file_name;
    if (choose_results_file() != 1) return;
    const std::string& source = state_.last_run_results_path;
    const std::string& destination = state_.results_file_name;
    // A run written straight into the chosen file is saved already: copying a file onto
    // itself would only risk it.
    const bool already_there = same_file(source, destination);
    if (!already_there && !copy_results_file(source, destination)) {
        // The last run's file is the only copy of the results: it stays, and so does
        // everything that says the results still need saving.
        show_message(boxes_,
                     "Could not write the results file\n" + destination + "\nThe results of the last run are kept.",
                     "Save results", box_icon::stop);
        state_.results_file_name = name_before;
        return;
    }
    // A temporary file the user chose as the results file is theirs now and stays.
    if (!same_file(state_.temp_results_path, destination)) delete_temporary_results_file(state_.temp_results_path);
    state_.temp_results_path.clear();
    state_.last_run_results_path.clear();
    state_.results_file_name.clear();
    results_unsaved_ = 0;
    state_.results_file_mode = results_mode_saved;
}

int save_results::choose_results_file() {
    file_dialog_request r;
    r.title = "Save results filename";
    const std::string filter = results_filter;
    const size_t bar = filter.find('|');
    r.filter_name = filter.substr(0, bar);
    r.filter_pattern = filter.substr(bar + 1);
    r.default_extension = "txt";
    std::error_code error;
    r.initial_folder = std::filesystem::current_path(error).string();
    r.initial_name = state_.results_file_name;
    r.overwrite_prompt = true;
    const std::optional<std::string> chosen = common_.save_file(r);
    if (!chosen) return 0;
    state_.results_file_name = *chosen;
    return 1;
}

bool save_results::confirm_unsaved_results_replaced() {
    // The next run's file replaces the temporary one as the last run's results, whatever
    // the mode: a named run's as much as a temporary run's.
    const bool only_in_temporary_file =
        !state_.temp_results_path.empty() && state_.last_run_results_path == state_.temp_results_path;
    if (results_unsaved_ == 0 || !only_in_temporary_file) return true;
    const box_answer answer =
        boxes_.show(message_box_request{"Your results have not been saved, start a new optimization?",
                                        "Start optimization", box_icon::none, box_buttons::yes_no, box_answer::no});
    return answer == box_answer::yes;
}

bool save_results::confirm_results_overwrite() {
    if (state_.results_file_mode != results_mode_named) return true;
    // Whether something of that name exists, without opening it: a FIFO would block the
    // window until a writer came.
    struct stat existing {};
    if (stat(state_.results_file_name.c_str(), &existing) != 0) return true;
    const box_answer answer =
        boxes_.show(message_box_request{"Existing results file will be overwritten", "Continue?", box_icon::question,
                                        box_buttons::ok_cancel, box_answer::ok});
    return answer == box_answer::ok;
}

std::string save_results::results_path_for_run(std::string* make_error) {
    // Every run is settled at its end; one that was not would be the newer of the two.
    if (earlier_.held) settle_run_results(true);
    earlier_ = earlier_results{true, state_.results_file_mode, state_.temp_results_path, state_.last_run_results_path,
                               results_unsaved_.load()};
    if (state_.results_file_mode == results_mode_named) {
        state_.last_run_results_path = state_.results_file_name;
        return state_.results_file_name;
    }
    state_.temp_results_path.clear();
    std::string error;
    if (!make_temporary_results_file(state_.temp_results_path, error) && make_error != nullptr) {
        *make_error = std::move(error);
    }
    state_.last_run_results_path = state_.temp_results_path;
    state_.results_file_mode = results_mode_temporary;
    return state_.temp_results_path;
}

void save_results::settle_run_results(bool replaced) {
    if (!earlier_.held) return;
    const earlier_results earlier = std::move(earlier_);
    earlier_ = earlier_results{};
    const std::string& old_temp = earlier.temp_results_path;
    if (replaced) {
        // The earlier temporary file holds older results than this run's: left behind, it
        // would later be taken for the last run's results. Named as this run's file, it is
        // the user's now.
        if (!same_file(old_temp, state_.last_run_results_path)) delete_temporary_results_file(old_temp);
        if (state_.temp_results_path == old_temp) state_.temp_results_path.clear();
        return;
    }
    // Until a run has scored something, the earlier results are the last ones there are,
    // and they still need saving if they did before.
    if (state_.temp_results_path != old_temp) delete_temporary_results_file(state_.temp_results_path);
    state_.temp_results_path = old_temp;
    state_.last_run_results_path = earlier.last_run_results_path;
    state_.results_file_mode = earlier.mode;
    results_unsaved_ = earlier.unsaved;
}

void save_results::delete_temp_results_file() {
    if (earlier_.held) settle_run_results(true);
    if (state_.temp_results_path.empty()) return;
    delete_temporary_results_file(state_.temp_results_path);
    if (state_.last_run_results_path == state_.temp_results_path) state_.last_run_results_path.clear();
    state_.temp_results_path.clear();
}

}  // namespace tessaly
