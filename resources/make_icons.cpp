// Build-time program: draws the program's icons, a quadratic-residue diffuser seen from the
// side (the motif of the wallpaper), and writes tsylarge.ico (32 and 48 pixels) and
// tsysmall.ico (16 pixels) into the directory given. Given a second directory, it also
// writes there the icon theme's sizes as PNG files, <side>x<side>/apps/tessaly.png, for
// the desktop entry of an installed program.
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/atomic_file.h"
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

// The sizes a desktop looks for in the hicolor theme.
constexpr int theme_sides[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool write_theme_icons(const std::string& theme_dir) {
    for (const int side : theme_sides) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::filesystem::path folder = std::filesystem::path(theme_dir) / size / "apps";
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (made || !buffer.open(QIODevice::WriteOnly) || !draw_icon(side).save(&buffer, "PNG")) return false;
        std::string problem;
        if (!write_file_atomically((folder / "tessaly.png").string(),
                                   std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                   &problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY [ICON_THEME_DIRECTORY]\n", argv[0]);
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
    if (argc == 3 && !write_theme_icons(argv[2])) {
        std::fprintf(stderr, "cannot write the theme icons into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
