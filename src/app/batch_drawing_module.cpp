// The drawing library of tessaly-batch: the Qt drawing context and PDF device, reached
// through one C entry point so the tool can open it by path when it first draws.
#include "app/batch_drawing_calls.h"
#include "platform/qt/image_export.h"
#include "platform/qt/qt_print_device.h"

namespace tessaly {
namespace {

bool export_picture(const std::function<void(canvas&, rectangle)>& paint, int width, int height,
                    const std::string& path, std::string& error) {
    return export_view(paint, width, height, path, &error);
}

print_outcome print_to_pdf(const std::string& path, batch_page_size size, bool landscape,
                           const std::function<print_outcome(print_device&)>& job, std::string& error) {
    const std::unique_ptr<qt_pdf_file_device> device = make_pdf_print_device(
        path, size == batch_page_size::letter ? pdf_page_size::letter : pdf_page_size::a4, landscape);
    const print_outcome outcome = job(*device);
    error = device->error();
    return outcome;
}

constexpr batch_drawing_calls calls{batch_drawing_version, &export_picture, &print_to_pdf};

}  // namespace
}  // namespace tessaly

extern "C" __attribute__((visibility("default"))) const tessaly::batch_drawing_calls* tessaly_batch_drawing_calls() {
    return &tessaly::calls;
}
