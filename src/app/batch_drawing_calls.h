// The seam between tessaly-batch and the drawing library it opens only when it makes a
// picture or a printout, so that a run that draws nothing never maps Qt. Both sides come
// from one build, so plain C++ types cross it; the version guards against a stale library
// left beside a newer tool.
#pragma once

#include <functional>
#include <string>

#include "app/batch_options.h"
#include "platform/canvas.h"
#include "print/print_job.h"

namespace tessaly {

inline constexpr int batch_drawing_version = 1;
inline constexpr const char* batch_drawing_library = "libtessaly_batch_drawing.so";
// Its folder, in the tree whose bin/ holds the executable: bin/ holds only programs.
inline constexpr const char* batch_drawing_folder = "lib/tessaly";
inline constexpr const char* batch_drawing_entry = "tessaly_batch_drawing_calls";

struct batch_drawing_calls {
    int version;
    // Paints `paint` at width x height into `path`: PNG, or a one-page PDF for a ".pdf" name.
    bool (*export_picture)(const std::function<void(canvas&, rectangle)>& paint, int width, int height,
                           const std::string& path, std::string& error);
    // Runs `job` on a PDF file device whose pages become `path`.
    print_outcome (*print_to_pdf)(const std::string& path, batch_page_size size, bool landscape,
                                  const std::function<print_outcome(print_device&)>& job, std::string& error);
};

}  // namespace tessaly

extern "C" {
using tessaly_batch_drawing_entry_function = const tessaly::batch_drawing_calls* (*)();
}
