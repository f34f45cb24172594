/*
 * Draws a background pattern of panels in rows and columns, each a series of strips whose depths
 * follow k * k modulo wallpaper_prime, with three letters across it. Positions are computed in
 * double and truncated to pixels. The letter font is chosen at the first panel and stays selected
 * for the others, so the loops must begin with that panel. On return the text colour is set from
 * the scheme, but the pen, brush and font remain those used here.
 */
#include "display/wallpaper.h"

#include <algorithm>
#include <cmath>

#include "display/font_set.h"

namespace tessaly {
namespace {

int trunc_int(double v) { return static_cast<int>(std::trunc(v)); }

constexpr char logo_letters[] = {'T', 'S', 'Y'};

}  // namespace

void draw_wallpaper(canvas& c, const rectangle& client, const colour_set& colours) {
    const int w = client.width();
    const int h = client.height();
    const int margin = trunc_int(0.05 * w);
    const int usable = w - 2 * margin;
    constexpr int n = wallpaper_prime;

    int deepest = 0;  // one running maximum over the whole drawing
    c.select_pen(colours.logo_pen);
    c.select_brush(colours.logo_brush);

    for (int i = 0; i < wallpaper_rows; ++i) {
        for (int j = 0; j < wallpaper_columns; ++j) {
            // Both edges use the same formula, so a panel ends where the next begins: a width of
            // 1000 gives margin 50 and usable 900, and the first panel spans 50 to 178, the second
            // starts at 178.
            const int x0 = trunc_int(static_cast<double>(usable) * j / 7 + margin);
            const int x1 = trunc_int(static_cast<double>(usable) * (j + 1) / 7 + margin);
            // Each panel is a tenth of the height and rows start three tenths apart: with a height
            // of 600 and top 0, row 0 spans 60 to 120 and row 1 starts at 240.
            int y_top = trunc_int((3 * i + 1) * static_cast<double>(h) * 0.1 + client.top);
            int y_bottom = trunc_int(h * 0.1 + y_top);
            // The remainder k * k % n is at most n - 1, so this step keeps every strip's top at or
            // above y_bottom.
            const double dy = static_cast<double>(y_bottom - y_top) / (n - 1);
            const double dx = static_cast<double>((x1 - x0) - 2) / (n + 1);

            // Staggering the columns by j^2 mod 7 keeps the rows from reading as a grid.
            const int shift = trunc_int((j * j % 7) * static_cast<double>(y_bottom - y_top) * 0.25);
            // Columns 0 to 6 get factors 0, 1, 4, 2, 2, 4, 1; a panel 60 high moves down by 0, 15,
            // 60, 30, 30, 60, 15. Moving both edges alike keeps dy valid.
            y_top += shift;
            y_bottom += shift;

            for (int k = 0; k <= n; ++k) {
                const double depth = (k * k % n) * dy + y_top;
                deepest = std::max(deepest, trunc_int(depth));
                const int left = trunc_int(k * dx + x0);
                const int right = trunc_int((k + 1) * dx + x0);
                c.draw_rectangle(rectangle{left, trunc_int(depth), right, y_bottom + 1});
                c.move_to(left, y_bottom);
                c.line_to(left, y_top);
                c.move_to(right, y_bottom);
                c.line_to(right, y_top);
            }

            const int text_y = trunc_int(dy * 4.5 + y_top);
            if (i == 0 && j == 0) {
                // Sized once from the first diffuser so every element carries the same letters.
                font_description logo_font;
                // Only the first panel has gone into `deepest` by now; the height is 1.2 times the
                // distance from the letters' top to that lowest point.
                logo_font.height = trunc_int((deepest - text_y) * 12.0 * 0.1);
                logo_font.weight = weight_bold;
                logo_font.out_precision = font_out_tt_only_precision;
                logo_font.pitch_and_family = font_family_swiss;
                logo_font.face_name.clear();
                c.select_font(logo_font);
                c.set_text_colour(colours.background_colour);
            }
            for (int r = 0; r < 3; ++r) {
                const char letter[2] = {logo_letters[r], '\0'};
                const int letter_width = c.text_extent(letter).width;
                // Centres the letters 1.5, 6 and 10.5 strips from the panel's left edge: with dx =
                // 10 at 15, 60 and 105.
                const int x = trunc_int(r * 4.5 * dx + 1.5 * dx - 0.5 * letter_width + x0);
                c.text_out(x, text_y, letter);
            }
        }
    }
    c.set_text_colour(colours.text_colour);
}

}  // namespace tessaly
