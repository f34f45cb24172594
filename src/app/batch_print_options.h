// The options of tessaly-batch that write every view (--views-dir) or print them (--print and
// the settings of the printout), and how they combine with the rest of the command line.
#pragma once

#include <cstdint>
#include <string>

#include "app/batch_argument_reader.h"
#include "app/batch_options.h"
#include "display/print_settings.h"

namespace tessaly {

// Reads `option` and its value when it is one of these options; `matched` tells whether it
// was. false, with the message, when it is one of them and its value is not usable.
bool read_print_option(const std::string& option, argument_reader& reader, batch_options& options, std::string& error,
                       bool& matched);

// The combinations the single options cannot judge alone; run after every option is read.
bool check_print_options(const batch_options& options, std::string& error);

// The print settings of --print: those stored in names.ini with the print options given on
// the command line put over them.
print_settings effective_print_settings(const batch_options& options, const print_settings& stored);

}  // namespace tessaly
