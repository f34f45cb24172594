// A view rendered off screen through the Qt canvas: into a PNG image of W x H pixels or a
// one-page PDF of W x H points. The view draws into the rectangle (0, 0, W, H) on white.
#pragma once

#include <QImage>
#include <functional>
#include <string>

#include "platform/canvas.h"

namespace tessaly {

using view_function = std::function<void(canvas&, rectangle)>;

// Needs a GUI application (ensure_gui_application makes one).
QImage render_view(const view_function& view, int width, int height);

// Each returns false, leaving an explanation in `error` if given, when the file cannot be
// written or the size is not positive. They make the GUI application if there is none.
bool export_view_png(const view_function& view, int width, int height, const std::string& path,
                     std::string* error = nullptr);
bool export_view_pdf(const view_function& view, int width, int height, const std::string& path,
                     std::string* error = nullptr);
// PDF when the name ends in ".pdf" (any case), else PNG.
bool export_view(const view_function& view, int width, int height, const std::string& path,
                 std::string* error = nullptr);

}  // namespace tessaly
