#include "app/batch_program.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include "app/batch_evaluation.h"
#include "app/batch_options.h"
#include "app/batch_outputs.h"
#include "app/batch_paths.h"
#include "app/batch_report.h"
#include "app/program_text.h"
#include "app/terminal_text.h"
#include "config/configuration_file.h"
#include "config/configuration_formats.h"
#include "config/units.h"
#include "display/preference_files.h"
#include "optimizer/engine.h"
#include "optimizer/evaluation_pass.h"
#include "optimizer/positions.h"
#include "optimizer/random_numbers.h"
#include "optimizer/run_driver.h"
#include "optimizer/sensitivity.h"
#include "optimizer/single_evaluation.h"
#include "optimizer/temporary_results_file.h"
#include "resources/drawmenu.h"
#include "runctl/in_process_locks.h"
#include "views/view_sources.h"

namespace tessaly {

namespace {

// A terminal's progress line is rewritten at most this often.
constexpr std::chrono::milliseconds progress_interval{100};

// Prints progress and keeps what the summary needs.
class batch_observer final : public run_observer {
public:
    batch_observer(const batch_streams& io, bool quiet, const engine& e) : io_(io), quiet_(quiet), e_(e) {}

    void end_of_run(int32_t code) override {
        ended_ = true;
        code_ = code;
        if (!quiet_ && io_.err_is_terminal && line_shown_) std::fputc('\n', io_.err);
    }
    void run_failed(int32_t code, const std::string& message) override {
        failed_ = code;
        if (!quiet_ && io_.err_is_terminal && line_shown_) std::fputc('\n', io_.err);
        print_batch_error(io_, message);
    }
    void search_finished(const search_summary& s) override {
        searches_done_ = s.searches_done;
        total_ = s.searches_total;
        if (quiet_) return;
        if (io_.err_is_terminal) {
            show_line();
            return;
        }
        const std::string how =
            s.stopped_by_user ? std::string("terminated by user")
                              : std::string(termination_text(s.reason).substr(0, termination_text(s.reason).find('"')));
        std::fprintf(io_.err, "search %d of %d (solution %d%s): %s, simplex value %s, %lld evaluations\n",
                     s.searches_done, s.searches_total, s.solution, s.search > 1 ? ", confirming" : "", how.c_str(),
                     real_text(s.simplex_value, 5).c_str(), static_cast<long long>(evaluations_));
    }
    void evaluation_finished(int64_t evaluations) override {
        evaluations_ = evaluations;
        if (quiet_ || !io_.err_is_terminal) return;
        const auto now = std::chrono::steady_clock::now();
        if (line_shown_ && now - last_line_ < progress_interval) return;
        show_line();
    }

    bool ended() const { return ended_; }
    int32_t code() const { return code_; }
    int32_t failed() const { return failed_; }
    int64_t evaluations() const { return evaluations_; }
    void set_total(int32_t total) { total_ = total; }

private:
    void show_line() {
        last_line_ = std::chrono::steady_clock::now();
        line_shown_ = true;
        // The workers of a parallel run write the results meanwhile. Before the first scored
        // arrangement the best slot holds the run-start value, no result.
        std::string best;
        {
            held_locks held(e_.shared.locks, wbymutex);
            const optimization_results& r = e_.shared.results;
            best = run_has_result(r) ? real_text(r.errors[result_best], 5) : std::string("none yet");
        }
        std::fprintf(io_.err, "\r%d of %d searches done, %lld evaluations, best error %s   ", searches_done_, total_,
                     static_cast<long long>(evaluations_), best.c_str());
        std::fflush(io_.err);
    }

    const batch_streams& io_;
    bool quiet_;
    const engine& e_;
    bool ended_ = false;
    int32_t code_ = 0;
    int32_t failed_ = 0;
    int64_t evaluations_ = 0;
    int32_t searches_done_ = 0;
    int32_t total_ = 0;
    bool line_shown_ = false;
    std::chrono::steady_clock::time_point last_line_{};
};

// The end-of-run message, with the failed source check's detail on a line of its own, and
// the second message of the stereo and distance failures.
void print_end_of_run_texts(const batch_streams& io, int32_t code, const std::string& detail) {
    const end_of_run_message m = end_of_run_text(code);
    std::fprintf(io.err, "%s: %s\n", m.caption, m.text);
    if (!detail.empty()) std::fprintf(io.err, "%s\n", terminal_text(detail).c_str());
    if (const char* second = end_of_run_second_text(code))
        std::fprintf(io.err, "%s: %s\n", second_message_caption, second);
}

void report_stdout_failure(const batch_streams& io, int reason) {
    // A failed write that left errno alone still failed: the device said no.
    print_batch_error(io, std::string("Cannot write to stdout: ") + std::strerror(reason != 0 ? reason : EIO));
}

// stdout carries the whole result of a run or an evaluation. Each piece is flushed as it is
// written, so that errno still holds the reason when a write fails.
int put_output(const batch_streams& io, const std::string& text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), io.out) == text.size() && std::fflush(io.out) == 0 &&
        std::ferror(io.out) == 0)
        return exit_finished;
    report_stdout_failure(io, errno);
    return exit_results_file;
}

// The table of --sensitivity around `arrangement` (none without a result), as the JSON
// object's last member or after the text.
// The table is kept for the pictures and the printout of --views-dir and --print.
std::shared_ptr<const sensitivity_outcome> add_sensitivity(std::string& text, bool json, const engine& e,
                                                           const room_configuration& record, const float* arrangement) {
    std::shared_ptr<sensitivity_outcome> outcome;
    if (arrangement != nullptr) {
        outcome = std::make_shared<sensitivity_outcome>();
        outcome->independent_count = record.independent_count;
        outcome->code = compute_sensitivity(e, arrangement, outcome->table);
        if (outcome->code != 0) outcome.reset();
    }
    const sensitivity_table* shown = outcome ? &outcome->table : nullptr;
    if (json)
        add_json_member(text, "sensitivity", sensitivity_json(record, shown));
    else
        text += sensitivity_text(record, shown);
    return outcome;
}

struct session {
    shared_run shared;
    in_process_locks locks;
    std::unique_ptr<engine> e;
    room_configuration record{};
    speaker_name_list names{};
    // The table of --sensitivity, once made.
    std::shared_ptr<const sensitivity_outcome> sensitivity;
};

// What the pictures and pages read: the configuration as loaded and the results as they
// stand. Before the run and once it has returned nothing else writes them, so no locks are
// needed for the copy.
std::unique_ptr<view_sources> session_views(const session& s, const view_options& options) {
    auto v = std::make_unique<view_sources>();
    v->options = options;
    v->results = s.shared.results;
    v->solutions_found = s.shared.solutions_found;
    v->record = s.record;
    v->names = s.names;
    v->settings = s.e->settings;
    v->sensitivity.outcome = s.sensitivity;
    return v;
}

// The file of --config, read and checked; exit_bad_input, with the message, when it cannot be used.
int load_given_configuration(const batch_options& o, const batch_streams& io, configuration_file_data& data) {
    std::string problem;
    switch (load_configuration_any(o.config_path, data, &problem)) {
        case load_result::ok:
            return exit_finished;
        case load_result::cannot_open:
            print_batch_error(io, "Cannot open the configuration file " + o.config_path + ": " + std::strerror(errno));
            return exit_bad_input;
        case load_result::incorrect_format:
            if (!problem.empty())
                print_batch_error(io, "The configuration file " + o.config_path + " cannot be used: " + problem);
            else
                print_batch_error(io, "The configuration file " + o.config_path + " is not a configuration file (" +
                                          std::to_string(configuration_file_size) +
                                          " bytes in twelve blocks) or holds values outside their ranges");
            return exit_bad_input;
    }
    return exit_bad_input;
}

// The window's start: the start-up file over the built-in defaults, the default
// configuration, and the record filled from the engine with its first two loudspeakers named.
int start_session(session& s, const batch_options& o, const batch_streams& io) {
    s.shared.locks = &s.locks;
    s.shared.request_repaint = [] {};
    s.e = std::make_unique<engine>(s.shared);
    engine& e = *s.e;
    const data_file_lookup startup = batch_data_file(o, "ls_room.ini");
    std::string problem;
    if (!startup.found() || start_engine(e, startup.path, &problem) != 0) {
        // A file that is there was found and read: what is wrong is in it.
        if (startup.found() && !problem.empty())
            print_batch_error(io, "Can not use the start-up file ls_room.ini in " + startup.folder + ": " + problem);
        else
            print_batch_error(
                io, "Can not find or read file ls_room.ini (folders searched: " + searched_folders_text(startup) +
                        "): use --data-dir to name the directory that holds it");
        return exit_bad_input;
    }
    fill_start_record(e, s.record);

    // The name list the window would hold: names.ini when there is one.
    set_speaker_name(s.names, 0, "Unnamed");
    s.names.speaker_name_count = 1;
    const data_file_lookup names = batch_data_file(o, names_file_name);
    if (names.found()) {
        const std::string& names_path = names.path;
        names_file_contents contents;
        if (!read_names_file(names_path, contents)) {
            print_batch_error(io, "Cannot read " + names_path + ": it is not a names file of " +
                                      std::to_string(names_file_size) + " bytes with a valid name list");
            return exit_bad_input;
        }
        s.names = contents.names;
    }

    if (!o.config_path.empty()) {
        configuration_file_data data{};
        if (int status = load_given_configuration(o, io, data); status != exit_finished) return status;
        apply_loaded_configuration(data, e, s.record, s.names);
    }
    apply_overrides(o, e.settings);
    if (const std::string seats = apply_seat_options(o, s.record); !seats.empty()) {
        print_batch_error(io, seats);
        return exit_bad_input;
    }
    e.work.seats = s.record.seats;
    return exit_finished;
}

int save_configuration(session& s, const batch_options& o, const batch_streams& io) {
    configuration_file_data data{};
    data.room = s.record;
    data.settings = s.e->settings;
    data.names = s.names;
    std::string problem;
    if (!save_configuration_any(o.save_config_path, data, &problem)) {
        print_batch_error(io, problem.empty()
                                  ? "Cannot write the configuration file " + o.save_config_path
                                  : "Cannot write the configuration file " + o.save_config_path + ": " + problem);
        return exit_results_file;
    }
    if (!o.quiet) std::fprintf(io.err, "Configuration saved to %s\n", terminal_text(o.save_config_path).c_str());
    return exit_finished;
}

// `evaluated` is set once the arrangement has been through the evaluation pass, so that its
// results can be shown. A point outside the room or its box is refused, not clamped: what is
// evaluated is what was typed, apart from the constraints' moves, which are stated.
int evaluate_one(session& s, const batch_options& o, const batch_streams& io, bool& evaluated) {
    engine& e = *s.e;
    const int n = vector_length(e.work);
    float vector[max_vector] = {};
    std::string error;
    if (!parse_arrangement(*o.evaluate, e.work.independent_count + 1, vector, error)) {
        print_batch_error(io, error);
        return exit_bad_input;
    }
    const int prepared = prepare_run_tables(e);
    if (prepared < 0) {
        print_batch_error(io, capacity_message(prepared));
        return exit_bad_input;
    }
    const source_names labels{s.record, s.names};
    if (const std::string outside = arrangement_outside_limits(e.work, labels, vector); !outside.empty()) {
        print_batch_error(io, outside);
        return exit_bad_input;
    }
    float typed[max_vector] = {};
    std::copy(vector, vector + n, typed);
    float value = 0.0f;
    const int code = evaluate_single_arrangement(e, s.record, value, vector, n);
    evaluated = true;
    const std::vector<std::string> moves = arrangement_moves(e.work, labels, typed, vector);
    for (const std::string& line : moves) std::fprintf(io.err, "%s\n", terminal_text(line).c_str());
    const evaluation_summary summary{code < 0 ? code : e.engine_run_state, value, vector, n, !moves.empty()};
    std::string text = o.json ? evaluation_json(e.work, labels, s.shared.results, summary)
                              : evaluation_text(e.work, s.shared.results, summary);
    if (o.sensitivity) s.sensitivity = add_sensitivity(text, o.json, e, s.record, code < 0 ? nullptr : vector);
    const int written = put_output(io, text);
    if (code < 0) {
        print_end_of_run_texts(io, code, end_of_run_detail(e, s.record, s.names, code));
        return written != exit_finished ? written : exit_status_for_run_state(code);
    }
    return written;
}

// `ran` is set when the driver completed the run, whatever its outcome: its results stand then.
int run_search(session& s, const batch_options& o, const batch_streams& io,
               std::atomic<std::atomic<int32_t>*>& stop_target, bool& ran) {
    engine& e = *s.e;
    std::string path = o.results_path;
    if (path.empty()) {
        std::string error;
        if (!make_temporary_results_file(path, error)) {
            print_batch_error(io, error);
            return exit_results_file;
        }
    }
    // As the worker does before it hands over to the driver.
    reset_run_results(s.shared.results);
    s.shared.run_state = run_running;

    batch_observer observer(io, o.quiet, e);
    observer.set_total(search_count(e.settings));
    run_request request;
    request.results_path = path;
    request.jobs = o.jobs;
    stop_target.store(&s.shared.run_state);
    const int outcome = run_optimisation(e, s.record, request, observer);
    stop_target.store(nullptr);

    if (outcome != run_completed) {
        // A temporary file of a run that claims no results is of no use to anyone.
        if (o.results_path.empty()) delete_temporary_results_file(path);
        if (outcome == run_refused_capacity || outcome == run_refused_limits) return exit_bad_input;
        return exit_results_file;
    }
    ran = true;
    const int32_t code = observer.code();
    std::string text;
    if (o.json) {
        run_summary summary{end_of_run_text(code).text, code, s.shared.solutions_found, observer.evaluations(), path};
        text = run_json(e.work, source_names{s.record, s.names}, s.shared.results, summary);
    } else {
        text = std::string(end_of_run_text(code).text) + "\n\n" +
               data_summary_text(s.record, s.names, s.shared.results, s.shared.solutions_found) +
               "\nResults file: " + terminal_text(path) + "\n";
    }
    if (o.sensitivity) {
        const bool found = run_has_result(s.shared.results);
        s.sensitivity =
            add_sensitivity(text, o.json, e, s.record, found ? s.shared.results.positions[result_best] : nullptr);
    }
    const int written = put_output(io, text);
    const int status = exit_status_for_run_state(code);
    if (status == exit_constraint_failure)
        print_end_of_run_texts(io, code, end_of_run_detail(e, s.record, s.names, code));
    return written != exit_finished ? written : status;
}

}  // namespace

int close_batch_output(const batch_streams& io, int status) {
    // Every write went through put_output, which said so when one failed: what is left to
    // fail is the close itself, where a file system may report a write it deferred.
    const bool reported = std::ferror(io.out) != 0;
    errno = 0;
    if (std::fclose(io.out) == 0 || reported) return status;
    report_stdout_failure(io, errno);
    return exit_results_file;
}

int batch_main(const std::vector<std::string>& arguments, const batch_streams& io,
               std::atomic<std::atomic<int32_t>*>& stop_target) {
    batch_options options;
    std::string error;
    if (!parse_batch_options(arguments, options, error)) {
        print_batch_error(io, error);
        return exit_bad_input;
    }
    if (options.help) {
        return put_output(io, batch_usage());
    }
    if (options.version) return put_output(io, version_text("tessaly-batch"));
    // Every file the call names is judged before any is read or written.
    if (int status = check_batch_paths(options, io); status != exit_finished) return status;
    // A picture or a printout is asked for: everything it needs is checked before anything runs.
    batch_outputs outputs;
    if (outputs_wanted(options)) {
        if (int status = prepare_outputs(options, io, outputs); status != exit_finished) return status;
        // The start-up screen shows no results: nothing is started for it. A configuration
        // given is still read, so that a damaged one is reported rather than ignored.
        if (options.view && *options.view == view_startup) {
            configuration_file_data given{};
            if (!options.config_path.empty())
                if (int status = load_given_configuration(options, io, given); status != exit_finished) return status;
            return write_view_picture(options, io, *outputs.display, *std::make_unique<view_sources>());
        }
    }

    auto s = std::make_unique<session>();
    if (int status = start_session(*s, options, io); status != exit_finished) return status;
    // The configuration report tells what would be run, not what a run found: it is drawn
    // from the configuration as loaded, with nothing run.
    if (options.view && *options.view == cmd_view_configuration) {
        return write_view_picture(options, io, *outputs.display, *session_views(*s, outputs.views));
    }
    if (!options.save_config_path.empty()) return save_configuration(*s, options, io);

    print_request printed;
    printed.wizard_used = 0;  // no wizard runs here, and a configuration file does not tell of one
    // Checked as if the run will find something; what it found decides the pages at the end.
    printed.results_available = true;
    printed.configuration_file = options.config_path;
    printed.print_sensitivity = options.sensitivity;
    if (int status = check_print_pages(options, io, outputs, printed); status != exit_finished) return status;

    bool results_made = false;
    const int status = options.evaluate ? evaluate_one(*s, options, io, results_made)
                                        : run_search(*s, options, io, stop_target, results_made);
    if (!outputs.display || !results_made) return status;
    const std::unique_ptr<view_sources> found = session_views(*s, outputs.views);
    if (options.view)
        if (int written = write_view_picture(options, io, *outputs.display, *found); written != exit_finished)
            return written;
    if (!options.views_dir.empty())
        if (int written = write_views_directory(options, io, *outputs.display, *found); written != exit_finished)
            return written;
    if (!options.print_path.empty()) {
        // Result pages need a scored arrangement: after a run that found nothing only the
        // configuration report is left to print, if it was chosen.
        printed.results_available = run_has_result(s->shared.results);
        if (pages_to_print(outputs.print, printed).empty()) {
            print_batch_error(io, "--print " + options.print_path +
                                      ": nothing printed: no solution was found, "
                                      "and the views chosen show only results");
            return status != exit_finished ? status : exit_results_file;
        }
        if (int written = write_printout(options, io, outputs, printed, *found); written != exit_finished)
            return written;
    }
    return status;
}

}  // namespace tessaly
