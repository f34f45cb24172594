// Build-time program: draws the program's icons, a quadratic-residue diffuser seen from the
// side (the motif of the wallpaper), and writes tsylarge.ico (32 and 48 pixels) and
// tsysmall.ico (16 pixels) into the directory given.
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/qt/gui_application.h"
#include "platform/qt/icon_file.h"
#include "platform/qt/qt_canvas.h"

namespace {

using namespace tessaly;

// Seven wells: the smallest prime whose residue pattern (0 1 4 2 2 4 1) still reads as a
// diffuser at 16 pixels.
constexpr int wells = 7;
constexpr colour background = rgb(20, 42, 92);
constexpr colour well_floor = rgb(214, 150, 40);
// The fins between the wells, lighter than the floors so the wells read at every size.
constexpr colour fin = rgb(250, 236, 190);

QImage draw_icon(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    qt_canvas c(&image);
    c.fill_rectangle({0, 0, side, side}, brush{background});

    const int margin = std::max(1, side / 16);
    const int usable = side - 2 * margin;
    const int top = margin + side / 8;
    const int bottom = side - margin - 1;
    const double step = double(bottom - top) / (wells - 1);
    c.select_pen(pen{pen_style::solid, fin});
    c.select_brush(brush{well_floor});
    for (int k = 0; k < wells; ++k) {
        const int left = margin + usable * k / wells;
        const int right = margin + usable * (k + 1) / wells;
        const int depth = top + static_cast<int>((k * k % wells) * step);
        c.fill_rectangle({left, depth, right, bottom + 1}, brush{well_floor});
        c.move_to(left, bottom);
        c.line_to(left, top);
    }
    c.move_to(margin + usable - 1, bottom);
    c.line_to(margin + usable - 1, top);
    c.flush();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    tessaly::ensure_gui_application();
    const std::string dir = argv[1];
    const bool large = tessaly::write_icon_file(dir + "/tsylarge.ico", {draw_icon(32), draw_icon(48)});
    const bool small = tessaly::write_icon_file(dir + "/tsysmall.ico", {draw_icon(16)});
    if (!large || !small) {
        std::fprintf(stderr, "cannot write the icons into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
