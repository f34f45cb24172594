// The Qt application object the Qt tests share: off screen, with a private runtime directory
// of mode 0700, made once per test program.
#pragma once

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QTimer>
#include <functional>

namespace tessaly {

QApplication& qt_test_application();

// Acts on a modal dialog from inside its event loop: polls until `act` returns true. Owned by
// one test for exactly its duration, so it can never answer another test's dialog.
class modal_answerer {
public:
    explicit modal_answerer(std::function<bool()> act);
    ~modal_answerer();
    bool done() const { return done_; }

private:
    QTimer timer_;
    std::function<bool()> act_;
    bool done_ = false;
};

// Pixels of `image` inside `area` that are not white.
int count_ink(const QImage& image, const QRect& area);
// The smallest rectangle holding every non-white pixel (null when there is none).
QRect ink_bounds(const QImage& image);

}  // namespace tessaly
