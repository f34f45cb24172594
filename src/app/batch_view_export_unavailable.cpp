// The batch tool of a build without Qt: it has no drawing context to make pictures with.
#include "app/batch_view_export.h"

namespace tessaly {

bool batch_view_export_available() { return false; }

bool batch_drawing_ready(std::string& error) {
    error = "this tessaly-batch was built without Qt (TESSALY_BUILD_GUI=OFF) and draws no pictures";
    return false;
}

bool export_batch_view(int32_t, const view_sources&, display_state&, int, int, const std::string&, std::string& error) {
    error = "this tessaly-batch was built without Qt (TESSALY_BUILD_GUI=OFF) and draws no pictures";
    return false;
}

print_outcome print_to_pdf_file(const std::string&, batch_page_size, bool,
                                const std::function<print_outcome(print_device&)>&, std::string& error) {
    error = "this tessaly-batch was built without Qt (TESSALY_BUILD_GUI=OFF) and prints nothing";
    return print_outcome::start_document_failed;
}

}  // namespace tessaly
