// The results file: comma-and-quote delimited text a spreadsheet can read. The configuration
// at the top, then after every search its termination, the best and worst errors, the best
// arrangement's positions and reflection points and the best and worst spectra.
//
// The writers append text to a string; results_file puts it on disk and reports failures.
// Lines end in "\n". A number is right-justified in its field with its leading 0 where the
// field has room; one too wide for its field is written in full.
#pragma once

#include <cstdint>
#include <string>

#include "config/configuration.h"
#include "optimizer/optimization_results.h"

namespace tessaly {

// Header line 3, the notice about the file's form.
constexpr const char* results_notice = "\"Texts are in double quotes; items are separated by commas.\"";

// Written once, right after the file is opened; `work` is the engine's working copy, with
// the working limits as they stand at the start of the run.
void write_results_header(std::string& out, const room_configuration& work, const run_settings& settings);

// After the header of a run that starts from an arrangement placed by hand: the line
// "Starting arrangement placed by hand" and its n values, ILS1 first and the listener last.
void write_placed_start_line(std::string& out, const float vector[], int n);

// The lines naming one finished search. A search ended by a stop request is no solution.
void write_solution_record(std::string& out, bool stopped_by_user, int32_t solutions_found, int32_t reason,
                           float simplex_value);

// The best and worst errors, the best arrangement and both spectra, from the run so far.
void write_solution_block(std::string& out, const room_configuration& work, const optimization_results& results);

// A quoted label and three coordinates, as the listener and loudspeaker lines are laid out.
void write_position_line(std::string& out, const std::string& quoted_label, const float xyz[3]);

// Geometric reflection points of every source of the best arrangement.
void write_reflection_points(std::string& out, const room_configuration& work, const optimization_results& results);

// The file on disk. Every write is checked, and so is the close. A regular file is held
// with an advisory lock (flock) from the open to the close, so that a second run naming the
// same file is refused instead of interleaving its records with ours; the lock goes with the
// process, so a killed run leaves nothing behind but the records it finished. A write that
// fails half way (a full disk, a file-size limit) is cut back to the end of the last whole
// record, so the file always ends at a record boundary.
class results_file {
public:
    results_file() = default;
    results_file(const results_file&) = delete;
    results_file& operator=(const results_file&) = delete;
    ~results_file();

    // Creates or empties the file. false, with error(), when it cannot be opened or another
    // run holds it; a file held by another run is left as it is.
    bool open(const std::string& path);
    bool write(const std::string& text);
    bool close();
    bool is_open() const { return fd_ >= 0; }
    // What went wrong, naming the path.
    const std::string& error() const { return error_; }

private:
    void fail(const char* what, int err);
    void cut_back_to_last_record();

    int fd_ = -1;
    bool regular_ = false;
    long long written_ = 0;  // bytes of whole records in the file
    std::string path_;
    std::string error_;
};

}  // namespace tessaly
