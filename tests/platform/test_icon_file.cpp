#include <gtest/gtest.h>

#include <QImageReader>
#include <QTemporaryDir>
#include <set>

#include "platform/qt/icon_file.h"
#include "qt_test_application.h"

namespace tessaly {
namespace {

QImage sample(int side, QRgb fill) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(fill);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(side - 1, side - 1, qRgba(10, 200, 30, 255));
    return image;
}

std::vector<QImage> read_all(const QString& path) {
    QImageReader reader(path, "ico");
    std::vector<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

struct icon_file_test : ::testing::Test {
    void SetUp() override { qt_test_application(); }
    QTemporaryDir dir;
};

// Several images go into one file and come back with their sizes, colours and transparency.
TEST_F(icon_file_test, images_round_trip) {
    const QString path = dir.filePath("two.ico");
    ASSERT_TRUE(
        write_icon_file(path.toStdString(), {sample(32, qRgba(200, 20, 40, 255)), sample(48, qRgba(1, 2, 3, 255))}));
    const std::vector<QImage> back = read_all(path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].size(), QSize(32, 32));
    EXPECT_EQ(back[1].size(), QSize(48, 48));
    EXPECT_EQ(back[0].pixel(5, 5), qRgba(200, 20, 40, 255));
    EXPECT_EQ(qAlpha(back[0].pixel(0, 0)), 0);
    EXPECT_EQ(back[1].pixel(47, 47), qRgba(10, 200, 30, 255));
}

// Nothing is written for no images or an image beyond the format's 256 pixels.
TEST_F(icon_file_test, refuses_what_the_format_cannot_hold) {
    EXPECT_FALSE(write_icon_file(dir.filePath("none.ico").toStdString(), {}));
    EXPECT_FALSE(write_icon_file(dir.filePath("big.ico").toStdString(), {sample(300, qRgba(0, 0, 0, 255))}));
    EXPECT_FALSE(write_icon_file("/nonexistent-folder/x.ico", {sample(16, qRgba(0, 0, 0, 255))}));
}

struct shipped_icon {
    const char* file;
    std::vector<int> sides;
};

const shipped_icon shipped_icons[] = {
    {"tsylarge.ico", {32, 48}},
    {"tsysmall.ico", {16}},
};

// The icons drawn at build time are in the run directory with their sizes, and show a
// picture, not a plain square.
TEST_F(icon_file_test, shipped_icons_are_in_the_run_directory) {
    for (const shipped_icon& icon : shipped_icons) {
        SCOPED_TRACE(icon.file);
        const std::vector<QImage> images = read_all(QString(TESSALY_RUN_DIR) + "/" + icon.file);
        ASSERT_EQ(images.size(), icon.sides.size());
        for (size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i].width(), icon.sides[i]);
            std::set<QRgb> colours;
            for (int y = 0; y < images[i].height(); ++y)
                for (int x = 0; x < images[i].width(); ++x) colours.insert(images[i].pixel(x, y));
            EXPECT_GE(colours.size(), 2u);
        }
    }
}

}  // namespace
}  // namespace tessaly
