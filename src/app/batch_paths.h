// The files a call of tessaly-batch names, judged before anything is read or run: each output
// must have a folder to go in and a target it may write, and no file may serve in two roles
// (an output written over an input the call reads, or two outputs over each other).
#pragma once

#include "app/batch_options.h"
#include "app/batch_program.h"

namespace tessaly {

// exit_finished when every path will do; otherwise the message on stderr and its status:
// exit_bad_input for a file in two roles or a folder that is not there, exit_results_file
// for a target that cannot be written (with the message its writer would give).
int check_batch_paths(const batch_options& options, const batch_streams& io);

}  // namespace tessaly
