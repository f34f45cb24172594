#include "app/batch_view_export.h"

#include "platform/qt/image_export.h"
#include "platform/qt/qt_print_device.h"
#include "views/paint_screen.h"

namespace tessaly {

bool batch_view_export_available() { return true; }

bool export_batch_view(int32_t view_mode, const view_sources& sources, display_state& display, int width, int height,
                       const std::string& path, std::string& error) {
    // The picture is the window's client area, painted as the window paints it, wallpaper
    // included: the whole of it is the update rectangle.
    const view_function paint = [&](canvas& target, rectangle client) {
        paint_screen(view_mode, sources, target, client, client, display);
    };
    return export_view(paint, width, height, path, &error);
}

print_outcome print_to_pdf_file(const std::string& path, batch_page_size size, bool landscape,
                                const std::function<print_outcome(print_device&)>& job, std::string& error) {
    const std::unique_ptr<qt_pdf_file_device> device = make_pdf_print_device(
        path, size == batch_page_size::letter ? pdf_page_size::letter : pdf_page_size::a4, landscape);
    const print_outcome outcome = job(*device);
    error = device->error();
    return outcome;
}

}  // namespace tessaly
