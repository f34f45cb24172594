/*
 * Gives the Qt tests one shared application, a timer that answers modal dialogs, and pixel
 * measurements of rendered images.
 */
#include "qt_test_application.h"

#include <stdlib.h>

#include <string>

namespace tessaly {

QApplication& qt_test_application() {
    // Never destroyed: after main returns, Qt's own statics are gone and the destructor crashes.
    static QApplication* app = [] {
        // Must come before the constructor, which reads the variable to pick its platform.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QApplication keeps references to argc and argv, so they are static to outlive this
        // lambda.
        static int argc = 1;
        static char name[] = "tessaly_qt_test";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

modal_answerer::modal_answerer(std::function<bool()> act) : act_(std::move(act)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (!done_ && act_()) {
            done_ = true;
            timer_.stop();
        }
    });
    timer_.start();
}

modal_answerer::~modal_answerer() { timer_.stop(); }

int count_ink(const QImage& image, const QRect& area) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    // QRect's bottom and right are inclusive; an empty intersection runs no pass and counts 0.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff) ++n;
        }
    }
    return n;
}

QRect ink_bounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Uniting with a null rectangle yields the other one: ink at 2,3 and 5,4 gives 4x2 at
            // 2,3.
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff) bounds = bounds.united(QRect(x, y, 1, 1));
        }
    }
    return bounds;
}

}  // namespace tessaly
