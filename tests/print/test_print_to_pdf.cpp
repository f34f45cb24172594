// A whole printout through the window's Qt print device, set to print to a PDF file as the
// print dialog leaves it, read back with poppler's tools.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "platform/qt/gui_application.h"
#include "platform/qt/qt_print_device.h"
#include "print/evaluated_run.h"
#include "resources/drawmenu.h"
#include "support/pdf_reader.h"

namespace tessaly {
namespace {

using testing::evaluated_run;

// Texts as pdftotext gives them back: DejaVu sets "fi" and "fl" as ligatures, so the
// configuration report is known by its first line and the reflection points' title by its
// start.
// Every view, a wizard used: seven pages, each with its view's title, in the printing order,
// the header on the first; the file is a whole PDF of A4 pages.
TEST(print_to_pdf, every_view_on_its_own_page_in_order) {
    if (!have_program("pdfinfo") || !have_program("pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_NE(ensure_gui_application(), nullptr);

    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/printout.pdf";
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    qt_print_device device(printer);

    static evaluated_run run;
    const print_request request = run.request(100);
    font_description screen;
    screen.height = -15;
    screen.face_name = "DejaVu Sans";
    const font_set fonts = printer_font_set(screen, device, font_size_wyswyg);
    const colour_set colours = make_monochrome_scheme(scheme_black_on_white);
    const preference_flags preferences{};
    ASSERT_EQ(print_views_on(device, print_settings{}, request, run.sources, print_look{colours, fonts, preferences}),
              print_outcome::printed);

    const std::string info = command_output("pdfinfo '" + path + "'");
    EXPECT_NE(info.find("Pages:           7"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;
    const char* titles[] = {"Room dimensions",
                            "Wizard information",
                            "Optimization data",
                            "Geometric re",
                            "Error parameter progress graph",
                            "Frequency responses",
                            "2D View of Room"};
    for (int page = 1; page <= 7; ++page) {
        SCOPED_TRACE(page);
        const std::string text = pdf_page_text(path, page);
        EXPECT_NE(text.find(titles[page - 1]), std::string::npos) << text;
        EXPECT_EQ(text.find("Tessaly - loudspeaker and listener placement") != std::string::npos, page == 1);
        if (page == 1) {
            EXPECT_NE(text.find(request.configuration_file), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace tessaly
