// The Qt print devices, off screen with only a GUI application (no widgets), as the headless
// tool runs them: PDF files from the PDF device and from a printer set to print to a file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/gui_application.h"
#include "platform/qt/qt_print_device.h"
#include "support/pdf_reader.h"

namespace tessaly {
namespace {

constexpr const char* job_name = "Tessaly screen print";
constexpr const char* earlier_contents = "the file as it was before the job";
constexpr colour black = rgb(0, 0, 0);
// A printer set to print to a file uses its own resolution, not the PDF device's.
constexpr int printer_dots_per_inch = 1200;
// Raster pages are read at one pixel per point, so their sizes compare with the paper's.
constexpr int raster_dots_per_inch = 72;
// Rounding of the paint rectangle to device units and of the raster to whole pixels.
constexpr int raster_tolerance_px = 2;
constexpr double mm_per_inch = 25.4;
constexpr double points_per_inch = 72.0;

void start_headless_application() {
    static const bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return ensure_gui_application() != nullptr;
    }();
    ASSERT_TRUE(started);
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

struct gray_page {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    bool ink(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] < 128; }
};

gray_page rasterise(const std::string& pdf, int page, const std::string& folder) {
    const std::string stem = folder + "/raster";
    const std::string n = std::to_string(page);
    std::system(("pdftoppm -gray -singlefile -r " + std::to_string(raster_dots_per_inch) + " -f " + n + " -l " + n +
                 " " + quoted(pdf) + " " + quoted(stem) + " >/dev/null 2>&1")
                    .c_str());
    gray_page image;
    std::ifstream in(stem + ".pgm", std::ios::binary);
    std::string magic;
    int max_value = 0;
    in >> magic >> image.width >> image.height >> max_value;
    in.get();
    if (magic != "P5" || image.width <= 0 || image.height <= 0) return {};
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    return image;
}

struct ink_box {
    int left = -1, top = -1, right = -1, bottom = -1;
};

ink_box ink_bounds(const gray_page& page) {
    ink_box box;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if (!page.ink(x, y)) continue;
            if (box.left < 0 || x < box.left) box.left = x;
            if (box.top < 0) box.top = y;
            box.right = std::max(box.right, x);
            box.bottom = y;
        }
    }
    return box;
}

// A page of text and lines, numbered so that each page can be told from the others.
void draw_text_and_lines(canvas& c, const rectangle& area, int page, int pages) {
    font_description font;
    font.face_name = "DejaVu Sans";
    font.height = -area.height() / 40;
    c.select_font(font);
    c.set_text_colour(black);
    c.set_text_align(text_align_vertical::top, text_align_horizontal::left);
    c.text_out(area.width() / 10, area.height() / 10, "Page " + std::to_string(page) + " of " + std::to_string(pages));
    c.select_pen(pen{pen_style::solid, black});
    c.move_to(area.width() / 10, area.height() / 5);
    c.line_to(area.width() * 9 / 10, area.height() * 4 / 5);
    c.select_pen(pen{pen_style::dashed, black});
    c.draw_rectangle({area.width() / 10, area.height() / 5, area.width() * 9 / 10, area.height() * 4 / 5});
}

// A solid square inside each corner of the printable area, and nothing else.
void draw_corner_squares(canvas& c, const rectangle& area) {
    const int side = area.width() / 20;
    const brush ink{black};
    c.fill_rectangle({0, 0, side, side}, ink);
    c.fill_rectangle({area.right - side, 0, area.right, side}, ink);
    c.fill_rectangle({0, area.bottom - side, side, area.bottom}, ink);
    c.fill_rectangle({area.right - side, area.bottom - side, area.right, area.bottom}, ink);
}

using page_painter = std::function<void(canvas&, const rectangle&, int page, int pages)>;

// Starts the document and paints `pages` pages; ends it only when asked, as a print job does.
::testing::AssertionResult paint_pages(print_device& device, int pages, const page_painter& paint) {
    if (!device.start_document(job_name)) return ::testing::AssertionFailure() << "start_document";
    for (int page = 1; page <= pages; ++page) {
        canvas* c = device.start_page();
        if (!c) return ::testing::AssertionFailure() << "start_page " << page;
        paint(*c, device.page_rectangle(), page, pages);
        if (!device.end_page()) return ::testing::AssertionFailure() << "end_page " << page;
    }
    return ::testing::AssertionSuccess();
}

page_painter text_and_lines() {
    return [](canvas& c, const rectangle& area, int page, int pages) { draw_text_and_lines(c, area, page, pages); };
}

std::string contents_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_earlier_file(const std::string& path) { std::ofstream(path, std::ios::binary) << earlier_contents; }

// Says how the file differs without printing a whole PDF into the test's output.
::testing::AssertionResult holds_earlier_contents(const std::string& path) {
    if (!std::filesystem::exists(path)) return ::testing::AssertionFailure() << path << " is gone";
    const std::string now = contents_of(path);
    if (now == earlier_contents) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " now holds " << now.size() << " bytes"
                                         << (now.rfind("%PDF-", 0) == 0 ? ", a PDF" : "");
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

bool is_whole_pdf(const std::string& bytes) {
    return bytes.rfind("%PDF-", 0) == 0 &&
           bytes.find("%%EOF", bytes.size() > 32 ? bytes.size() - 32 : 0) != std::string::npos;
}

QPageLayout layout_of(QPageSize::PageSizeId size, QPageLayout::Orientation orientation, double margin_mm) {
    return QPageLayout(QPageSize(size), orientation, QMarginsF(margin_mm, margin_mm, margin_mm, margin_mm),
                       QPageLayout::Millimeter);
}

// A printer whose print dialog chose "Print to File (PDF)".
std::shared_ptr<QPrinter> file_printer(const std::string& path, const QPageLayout& layout) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    printer->setPageLayout(layout);
    return printer;
}

// Both ways to a PDF file, for the behaviours they share.
struct device_kind {
    const char* name;
    std::function<std::unique_ptr<print_device>(const std::string& path)> make;
};

std::vector<device_kind> device_kinds() {
    return {
        {"PDF device", [](const std::string& path) { return make_pdf_print_device(path, pdf_page_size::a4, false); }},
        {"printer printing to a file",
         [](const std::string& path) -> std::unique_ptr<print_device> {
             return std::make_unique<qt_print_device>(
                 file_printer(path, layout_of(QPageSize::A4, QPageLayout::Portrait, 10)));
         }},
    };
}

std::string error_of(print_device& device) {
    if (auto* pdf = dynamic_cast<qt_pdf_file_device*>(&device)) return pdf->error();
    if (auto* printer = dynamic_cast<qt_print_device*>(&device)) return printer->error();
    return {};
}

struct qt_print_device_test : ::testing::Test {
    void SetUp() override {
        start_headless_application();
        ASSERT_TRUE(folder.isValid());
    }
    std::string path(const char* name) const {
        return QDir(folder.path()).filePath(QString::fromLatin1(name)).toStdString();
    }
    QTemporaryDir folder;
};

struct paper_case {
    const char* name;
    pdf_page_size size;
    bool landscape;
    double width_pt;
    double height_pt;
    int height_mm;
};

const paper_case papers[] = {
    {"A4 portrait", pdf_page_size::a4, false, 595, 842, 297},
    {"letter landscape", pdf_page_size::letter, true, 792, 612, 216},
};

// The PDF device writes every page, each with its own text, on paper of the size and
// orientation asked for, and all of the paper is printable at 600 dots per inch.
TEST_F(qt_print_device_test, pdf_device_writes_every_page_on_its_paper) {
    for (const paper_case& paper : papers) {
        const std::string file = path("views.pdf");
        std::filesystem::remove(file);
        auto device = make_pdf_print_device(file, paper.size, paper.landscape);
        const rectangle area = device->page_rectangle();
        EXPECT_NEAR(area.width() * points_per_inch / pdf_file_dots_per_inch, paper.width_pt, 1.0) << paper.name;
        EXPECT_NEAR(area.height() * points_per_inch / pdf_file_dots_per_inch, paper.height_pt, 1.0) << paper.name;
        EXPECT_EQ(device->vertical_resolution(), area.height()) << paper.name;
        EXPECT_EQ(device->vertical_size_mm(), paper.height_mm) << paper.name;
        EXPECT_TRUE(device->can_transfer_bitmaps()) << paper.name;

        ASSERT_TRUE(paint_pages(*device, 3, text_and_lines())) << paper.name;
        ASSERT_TRUE(device->end_document()) << paper.name << ": " << device->error();
        EXPECT_TRUE(device->error().empty()) << paper.name;
        ASSERT_TRUE(is_whole_pdf(contents_of(file))) << paper.name;

        if (!have_program("pdfinfo") || !have_program("pdftotext"))
            GTEST_SKIP() << "pdfinfo or pdftotext is not installed";
        const pdf_facts facts = read_pdf_facts(file);
        EXPECT_EQ(facts.pages, 3) << paper.name;
        EXPECT_NEAR(facts.width_pt, paper.width_pt, 0.5) << paper.name;
        EXPECT_NEAR(facts.height_pt, paper.height_pt, 0.5) << paper.name;
        EXPECT_EQ(facts.title, job_name) << paper.name;
        for (int page = 1; page <= 3; ++page) {
            const std::string n = std::to_string(page);
            const std::string text = pdf_page_text(file, page);
            EXPECT_NE(text.find("Page " + n + " of 3"), std::string::npos)
                << paper.name << ", page " << n << ": " << text;
        }
    }
}

struct margin_case {
    const char* name;
    std::function<std::unique_ptr<print_device>(const std::string& path)> make;
    double page_width_pt;
    double page_height_pt;
    double margin_mm;
};

// The page rectangle is exactly the area the device draws on: squares in its corners land in
// the corners of the paper less the printer's margins, for either way of making a PDF.
TEST_F(qt_print_device_test, page_rectangle_is_the_printable_area) {
    if (!have_program("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    const std::vector<margin_case> cases = {
        {"PDF device, A4 portrait",
         [](const std::string& p) { return make_pdf_print_device(p, pdf_page_size::a4, false); }, 595, 842, 0},
        {"printer, A4 portrait, 20 mm margins",
         [](const std::string& p) -> std::unique_ptr<print_device> {
             return std::make_unique<qt_print_device>(
                 file_printer(p, layout_of(QPageSize::A4, QPageLayout::Portrait, 20)));
         },
         595, 842, 20},
        {"printer, letter landscape, 10 mm margins",
         [](const std::string& p) -> std::unique_ptr<print_device> {
             return std::make_unique<qt_print_device>(
                 file_printer(p, layout_of(QPageSize::Letter, QPageLayout::Landscape, 10)));
         },
         792, 612, 10},
    };
    for (const margin_case& c : cases) {
        const std::string file = path("corners.pdf");
        auto device = c.make(file);
        const rectangle before = device->page_rectangle();
        rectangle during{};
        ASSERT_TRUE(paint_pages(*device, 1, [&](canvas& on, const rectangle& area, int, int) {
            during = area;
            draw_corner_squares(on, area);
        })) << c.name;
        ASSERT_TRUE(device->end_document()) << c.name << ": " << error_of(*device);
        EXPECT_EQ(before.width(), during.width()) << c.name;
        EXPECT_EQ(before.height(), during.height()) << c.name;

        const gray_page page = rasterise(file, 1, folder.path().toStdString());
        ASSERT_GT(page.width, 0) << c.name;
        EXPECT_NEAR(page.width, c.page_width_pt, raster_tolerance_px) << c.name;
        EXPECT_NEAR(page.height, c.page_height_pt, raster_tolerance_px) << c.name;
        const double margin_px = c.margin_mm / mm_per_inch * raster_dots_per_inch;
        const ink_box ink = ink_bounds(page);
        EXPECT_NEAR(ink.left, margin_px, raster_tolerance_px) << c.name;
        EXPECT_NEAR(ink.top, margin_px, raster_tolerance_px) << c.name;
        EXPECT_NEAR(ink.right, page.width - 1 - margin_px, raster_tolerance_px) << c.name;
        EXPECT_NEAR(ink.bottom, page.height - 1 - margin_px, raster_tolerance_px) << c.name;
    }
}

// A printer printing to a file keeps its own resolution and reports its page in those units.
TEST_F(qt_print_device_test, printer_page_is_measured_in_its_own_units) {
    const QPageLayout layout = layout_of(QPageSize::A4, QPageLayout::Portrait, 10);
    qt_print_device device(file_printer(path("units.pdf"), layout));
    const rectangle area = device.page_rectangle();
    // 190 by 277 mm inside the margins; Qt rounds the paper and each margin to whole points.
    const double rounding = 2 * printer_dots_per_inch / points_per_inch;
    EXPECT_NEAR(area.width(), 190 / mm_per_inch * printer_dots_per_inch, rounding);
    EXPECT_NEAR(area.height(), 277 / mm_per_inch * printer_dots_per_inch, rounding);
    EXPECT_EQ(device.vertical_resolution(), area.height());
    EXPECT_EQ(device.vertical_size_mm(), 277);
    EXPECT_TRUE(device.can_transfer_bitmaps());
}

// Until the job ends, the file being printed to is the earlier one untouched; at the end it is
// replaced whole by a new file (a rename, so a new inode), never rewritten in place.
TEST_F(qt_print_device_test, the_file_is_replaced_only_when_the_job_ends) {
    for (const device_kind& kind : device_kinds()) {
        const std::string file = path("replaced.pdf");
        write_earlier_file(file);
        const ino_t earlier_inode = inode_of(file);
        auto device = kind.make(file);
        ASSERT_TRUE(paint_pages(*device, 3, text_and_lines())) << kind.name;
        EXPECT_TRUE(holds_earlier_contents(file)) << kind.name << ": written before the job ended";
        ASSERT_TRUE(device->end_document()) << kind.name << ": " << error_of(*device);
        EXPECT_TRUE(is_whole_pdf(contents_of(file))) << kind.name;
        EXPECT_NE(inode_of(file), earlier_inode) << kind.name;
        const auto leftovers = std::distance(std::filesystem::directory_iterator(folder.path().toStdString()),
                                             std::filesystem::directory_iterator());
        EXPECT_EQ(leftovers, 1) << kind.name << ": a temporary file was left beside the PDF";
        if (have_program("pdfinfo")) {
            EXPECT_EQ(read_pdf_facts(file).pages, 3) << kind.name;
        }
        std::filesystem::remove(file);
    }
}

// A file that cannot be made (its folder does not exist) fails the end of the job with a
// reason that names it, and nothing is created.
TEST_F(qt_print_device_test, an_unwritable_file_fails_with_its_reason) {
    for (const device_kind& kind : device_kinds()) {
        const std::string missing_folder = path("no such folder");
        const std::string file = missing_folder + "/views.pdf";
        auto device = kind.make(file);
        ASSERT_TRUE(paint_pages(*device, 2, text_and_lines())) << kind.name;
        EXPECT_FALSE(device->end_document()) << kind.name;
        const std::string why = error_of(*device);
        EXPECT_NE(why.find(file), std::string::npos) << kind.name << ": " << why;
        EXPECT_NE(why.find("No such file or directory"), std::string::npos) << kind.name << ": " << why;
        EXPECT_FALSE(std::filesystem::exists(missing_folder)) << kind.name;
    }
}

// A job that is aborted, or whose device goes away before it ends, writes no file and leaves
// an existing one exactly as it was.
TEST_F(qt_print_device_test, an_abandoned_job_writes_nothing) {
    const std::vector<std::pair<const char*, std::function<void(std::unique_ptr<print_device>&)>>> endings = {
        {"aborted", [](std::unique_ptr<print_device>& d) { d->abort_document(); }},
        {"device dropped", [](std::unique_ptr<print_device>& d) { d.reset(); }},
    };
    for (const device_kind& kind : device_kinds()) {
        for (const auto& [ending, end] : endings) {
            const std::string fresh = path("fresh.pdf");
            const std::string existing = path("existing.pdf");
            write_earlier_file(existing);
            for (const std::string& file : {fresh, existing}) {
                auto device = kind.make(file);
                ASSERT_TRUE(paint_pages(*device, 2, text_and_lines())) << kind.name << ", " << ending;
                end(device);
            }
            EXPECT_FALSE(std::filesystem::exists(fresh)) << kind.name << ", " << ending;
            EXPECT_TRUE(holds_earlier_contents(existing)) << kind.name << ", " << ending;
            const auto files = std::distance(std::filesystem::directory_iterator(folder.path().toStdString()),
                                             std::filesystem::directory_iterator());
            EXPECT_EQ(files, 1) << kind.name << ", " << ending;
        }
    }
}

// After an aborted job the same device prints the next one in full.
TEST_F(qt_print_device_test, a_job_after_an_abort_prints) {
    for (const device_kind& kind : device_kinds()) {
        const std::string file = path("again.pdf");
        auto device = kind.make(file);
        ASSERT_TRUE(paint_pages(*device, 1, text_and_lines())) << kind.name;
        device->abort_document();
        ASSERT_TRUE(paint_pages(*device, 2, text_and_lines())) << kind.name;
        ASSERT_TRUE(device->end_document()) << kind.name << ": " << error_of(*device);
        EXPECT_TRUE(is_whole_pdf(contents_of(file))) << kind.name;
        if (have_program("pdfinfo")) {
            EXPECT_EQ(read_pdf_facts(file).pages, 2) << kind.name;
        }
        std::filesystem::remove(file);
    }
}

// Pages and the end of a document are refused outside a document, and a second document is
// refused while one is open.
TEST_F(qt_print_device_test, calls_outside_a_document_are_refused) {
    for (const device_kind& kind : device_kinds()) {
        auto device = kind.make(path("order.pdf"));
        EXPECT_EQ(device->start_page(), nullptr) << kind.name;
        EXPECT_FALSE(device->end_document()) << kind.name;
        ASSERT_TRUE(device->start_document(job_name)) << kind.name;
        EXPECT_FALSE(device->start_document(job_name)) << kind.name;
        device->abort_document();
        EXPECT_FALSE(std::filesystem::exists(path("order.pdf"))) << kind.name;
    }
}

// A printer set to print to a file that has not been named refuses the job and says why.
TEST_F(qt_print_device_test, printing_to_a_file_without_a_name_is_refused) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    ASSERT_TRUE(printer->outputFileName().isEmpty());
    qt_print_device device(printer);
    EXPECT_FALSE(device.start_document(job_name));
    EXPECT_FALSE(device.error().empty());
    EXPECT_EQ(device.start_page(), nullptr);
}

}  // namespace
}  // namespace tessaly
