#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/qt/image_export.h"
#include "qt_test_application.h"

namespace tessaly {
namespace {

struct image_export_test : ::testing::Test {
    void SetUp() override { qt_test_application(); }
    QTemporaryDir dir;
    rectangle seen{0, 0, 0, 0};
    view_function left_half_black() {
        return [this](canvas& c, rectangle r) {
            seen = r;
            c.fill_rectangle({r.left, r.top, r.width() / 2, r.bottom}, brush{rgb(0, 0, 0)});
            font_description f;
            f.height = -20;
            c.select_font(f);
            c.text_out(r.width() / 2 + 10, 10, "Tessaly");
        };
    }
};

// A PNG export has the size asked for, the view's drawing on white, and the view was given
// the whole image.
TEST_F(image_export_test, png_holds_the_view) {
    const std::string path = dir.filePath("start.png").toStdString();
    std::string error;
    ASSERT_TRUE(export_view(left_half_black(), 320, 200, path, &error)) << error;
    EXPECT_EQ(seen.right, 320);
    EXPECT_EQ(seen.bottom, 200);
    const QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.size(), QSize(320, 200));
    EXPECT_EQ(image.pixel(0, 0) & 0xffffff, 0u);
    EXPECT_EQ(image.pixel(159, 199) & 0xffffff, 0u);
    EXPECT_EQ(image.pixel(160, 199) & 0xffffff, 0xffffffu);
    EXPECT_GT(count_ink(image, QRect(160, 0, 160, 40)), 20);
}

// A name ending in ".pdf", in any case, gives a one-page PDF over the same rectangle.
TEST_F(image_export_test, pdf_for_pdf_names) {
    const std::string path = dir.filePath("start.PDF").toStdString();
    ASSERT_TRUE(export_view(left_half_black(), 320, 200, path));
    EXPECT_EQ(seen.right, 320);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

// Two renders of the same view are pixel-identical.
TEST_F(image_export_test, renders_repeat_exactly) {
    EXPECT_EQ(render_view(left_half_black(), 200, 100), render_view(left_half_black(), 200, 100));
}

// An unwritable file or an empty size fails with a reason.
TEST_F(image_export_test, failures_are_reported) {
    std::string error;
    EXPECT_FALSE(export_view(left_half_black(), 100, 100, "/nonexistent-folder/a.png", &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(export_view(left_half_black(), 100, 100, "/nonexistent-folder/a.pdf", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(export_view(left_half_black(), 0, 100, dir.filePath("zero.png").toStdString()));
}

// A picture replaces the file of its name whole, and one that cannot be written (its name is a
// folder) leaves what is there and no temporary file beside it.
TEST_F(image_export_test, pictures_replace_their_file_whole) {
    for (const char* name : {"view.png", "view.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.filePath(name).toStdString();
        {
            QFile old(QString::fromStdString(path));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an older picture");
        }
        std::string error;
        ASSERT_TRUE(export_view(left_half_black(), 120, 80, path, &error)) << error;
        QFile now(QString::fromStdString(path));
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        const QByteArray head = now.read(4);
        EXPECT_TRUE(head == "\x89PNG" || head == "%PDF") << head.toStdString();
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    std::string error;
    EXPECT_FALSE(export_view(left_half_black(), 120, 80, dir.filePath("folder.png").toStdString(), &error));
    EXPECT_NE(error.find("folder.png"), std::string::npos) << error;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
}

}  // namespace
}  // namespace tessaly
