#include "app/batch_view_export.h"

#include "platform/qt/image_export.h"
#include "platform/qt/qt_print_device.h"
#include "resources/drawmenu.h"
#include "shell/result_views.h"
#include "shell/screen_table.h"

namespace tessaly {

bool batch_view_export_available() { return true; }

bool export_batch_view(int32_t view_mode, const batch_view_source& source, display_state& display,
                       int width, int height, const std::string& path, std::string& error) {
    // The window's own screen table, so that the wallpaper goes under exactly the screens it
    // goes under there; the result views read the batch run instead of the window's.
    screen_table screens;
    const int32_t only_best = 0;
    // Nothing is registered for the start-up screen, which draws itself; the configuration
    // report reads only the record and the names, so it comes without results.
    if (source.record) {
        install_result_views(screens, result_view_inputs{source.results, &source.solutions_found,
                                                         source.record, source.names, source.settings,
                                                         &only_best});
    }
    // The picture is the window's client area: the whole of it is the update rectangle.
    const view_function paint = [&](canvas& target, rectangle client) {
        paint_screen(screens, view_mode, target, client, client, display);
    };
    return export_view(paint, width, height, path, &error);
}

print_outcome print_to_pdf_file(const std::string& path, batch_page_size size, bool landscape,
                                const std::function<print_outcome(print_device&)>& job, std::string& error) {
    const std::unique_ptr<qt_pdf_file_device> device =
        make_pdf_print_device(path, size == batch_page_size::letter ? pdf_page_size::letter : pdf_page_size::a4,
                              landscape);
    const print_outcome outcome = job(*device);
    error = device->error();
    return outcome;
}

}  // namespace tessaly
