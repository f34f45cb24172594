// Build-time program: writes the manual pages tessaly.1 and tessaly-batch.1 and the bash
// completion of tessaly-batch into the folder given, all made from the programs' --help
// texts.
#include <cstdio>
#include <string>

#include "app/batch_options.h"
#include "app/program_text.h"
#include "bash_completion.h"
#include "config/atomic_file.h"
#include "manual_page.h"
#include "tessaly_version.h"

namespace {

// The reason for a failure goes to stderr here, so main only needs the true or false result.
bool write(const std::string& path, const std::string& text) {
    std::string problem;
    if (tessaly::write_file_atomically(path, text, &problem)) return true;
    std::fprintf(stderr, "%s\n", problem.c_str());
    return false;
}

}  // namespace

// The exit status is 2 for a wrong number of arguments, 1 when a file could not be written and 0
// when all three were, so a build step can stop on failure.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    using tessaly::manual_page_header;
    const manual_page_header batch{"tessaly-batch", "find the best loudspeaker and listener positions without a window",
                                   tessaly::program_version};
    const manual_page_header window{"tessaly", "find the best loudspeaker and listener positions in a room",
                                    tessaly::program_version};
    // The && chain stops at the first failure: if tessaly.1 cannot be written, the completion is
    // not attempted, but tessaly-batch.1 already stands in the folder.
    const bool written =
        write(dir + "/tessaly-batch.1", tessaly::manual_page(batch, tessaly::batch_usage())) &&
        write(dir + "/tessaly.1", tessaly::manual_page(window, tessaly::window_usage())) &&
        write(dir + "/tessaly-batch.bash", tessaly::bash_completion("tessaly-batch", tessaly::batch_usage()));
    return written ? 0 : 1;
}
