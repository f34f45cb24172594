#include "app/batch_view_export.h"

#include "platform/qt/image_export.h"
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

}  // namespace tessaly
