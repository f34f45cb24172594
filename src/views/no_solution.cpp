/*
 * Alignment and font are set before the line is measured, so the text does not depend on what the
 * caller had selected.
 */
#include "views/no_solution.h"

namespace tessaly {

void write_no_solution(const view_context& view) {
    view.target.set_text_align(text_align_vertical::top, text_align_horizontal::left);
    view.select(font_normal);
    const int h = line_height(view.target);
    view.cursor.x = view.area.left;
    flow_text(view.target, view.cursor, no_solution_text, view.area.left, view.area.right, h);
    view.cursor.y += h;
}

}  // namespace tessaly
