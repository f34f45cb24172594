#include "app/batch_view_export.h"

#include "platform/qt/image_export.h"
#include "resources/drawmenu.h"
#include "shell/screen_table.h"
#include "views/data_view.h"
#include "views/error_graph.h"

namespace tessaly {

bool batch_view_export_available() { return true; }

bool export_batch_view(int32_t view_mode, const batch_view_source& source, display_state& display,
                       int width, int height, const std::string& path, std::string& error) {
    // The window's own screen table, so that the wallpaper goes under exactly the screens it
    // goes under there; the two result views read the batch run instead of the window's.
    screen_table screens;
    screens.set_view(cmd_view_data, [&source](const view_context& v) {
        draw_data_view(v, data_view_source{source.results, source.solutions_found, source.record, source.names});
    });
    screens.set_view(cmd_view_error, [&source](const view_context& v) {
        draw_error_graph(v, font_set_screen, *source.results);
    });
    // The picture is the window's client area: the whole of it is the update rectangle.
    const view_function paint = [&](canvas& target, rectangle client) {
        paint_screen(screens, view_mode, target, client, client, display);
    };
    return export_view(paint, width, height, path, &error);
}

}  // namespace tessaly
