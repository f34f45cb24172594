#include <gtest/gtest.h>
#include <stdlib.h>

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/logical_font.h"
#include "display/preference_files.h"
#include "platform/qt/font_mapping.h"
#include "platform/qt/qt_common_dialogs.h"
#include "platform/qt/qt_print_device.h"
#include "platform/qt/qt_strings.h"
#include "qt_test_application.h"

namespace tessaly {
namespace {

constexpr colour black = rgb(0, 0, 0);
constexpr colour white = rgb(255, 255, 255);
constexpr colour steel_blue = rgb(70, 130, 180);
constexpr colour amber = rgb(244, 196, 72);
// Long enough for the file dialog's background scan of a small folder.
constexpr qint64 scan_wait_ms = 5000;

// Qt's dialogs keep custom colours, folders and column widths in the user's settings; the
// tests keep theirs in a folder of their own, made before the application reads any.
char settings_folder[] = "/tmp/tessaly-qt-config-XXXXXX";

void start_isolated_application() {
    static const bool started = [] {
        if (mkdtemp(settings_folder)) {
            setenv("XDG_CONFIG_HOME", settings_folder, 1);
            // Registered before Qt's own exit handlers, so it runs after they wrote their settings.
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(settings_folder, ignored);
            });
        }
        qt_test_application();
        return true;
    }();
    (void)started;
}

template <typename T>
T* modal_of_type() {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    return w && w->isVisible() ? w : nullptr;
}

font_description record(int height, int weight, int italic, const char* face) {
    font_description f;
    f.height = height;
    f.weight = weight;
    f.italic = static_cast<uint8_t>(italic);
    f.face_name = face;
    return f;
}

font_description rotated_swiss() {
    font_description f = record(-12, 400, 0, "DejaVu Sans");
    f.escapement = 900;
    f.orientation = 900;
    f.char_set = 1;
    f.out_precision = 4;
    f.quality = 2;
    f.pitch_and_family = 0x22;
    return f;
}

font_description shipped_screen_font() {
    colour_file_contents contents;
    EXPECT_TRUE(read_colour_file(std::string(TESSALY_RUN_DIR) + "/" + colours_file_name, contents));
    return contents.screen_font;
}

std::string describe(const font_description& f) {
    return "height " + std::to_string(f.height) + ", width " + std::to_string(f.width) + ", weight " +
           std::to_string(f.weight) + ", italic " + std::to_string(f.italic) + ", underline " +
           std::to_string(f.underline) + ", face \"" + f.face_name + "\"";
}

struct font_case {
    const char* name;
    font_description font;
};

std::vector<font_case> font_cases() {
    font_description underlined = record(-15, 400, 0, "DejaVu Sans");
    underlined.underline = 1;
    font_description narrowed = record(-20, 400, 0, "DejaVu Sans");
    narrowed.width = 7;
    return {
        {"shipped screen font", shipped_screen_font()},
        {"regular", record(-15, 400, 0, "DejaVu Sans")},
        {"bold", record(-15, 700, 0, "DejaVu Sans")},
        {"italic", record(-15, 400, 1, "DejaVu Sans")},
        {"bold italic serif", record(-18, 700, 1, "DejaVu Serif")},
        {"small", record(-9, 400, 0, "DejaVu Sans")},
        {"even height between two point sizes", record(-14, 400, 0, "DejaVu Sans")},
        {"large", record(-40, 700, 0, "DejaVu Sans Mono")},
        {"cell height", record(20, 400, 0, "DejaVu Sans")},
        {"default height and weight", record(0, 0, 0, "DejaVu Serif")},
        {"missing face", record(-15, 400, 0, "No Such Face At All")},
        {"underlined", underlined},
        {"character width", narrowed},
        {"rotated, with the fields Qt does not know", rotated_swiss()},
    };
}

// Comes first in the fixtures: the dialogs' printer needs the application.
struct application_started {
    application_started() { start_isolated_application(); }
};

struct qt_common_dialogs_test : ::testing::Test {
    application_started started;
    qt_common_dialogs dialogs{nullptr};
};

// A record made into a Qt font and back is the record again, for every kind of record.
TEST_F(qt_common_dialogs_test, font_records_survive_the_way_through_qt) {
    for (const font_case& c : font_cases()) {
        const font_description back = from_qfont(to_qfont(c.font), c.font);
        EXPECT_TRUE(same_font(back, c.font)) << c.name << ": " << describe(back);
        const font_description from_dialog_font = from_qfont(to_dialog_qfont(c.font), c.font);
        EXPECT_TRUE(same_font(from_dialog_font, c.font)) << c.name << ": " << describe(from_dialog_font);
    }
}

// The font the dialog opens on names the installed face of the record's weight and slant.
TEST_F(qt_common_dialogs_test, dialog_fonts_name_the_face_in_use) {
    struct expected_style {
        font_description font;
        const char* style;
    };
    const expected_style expected_styles[] = {
        {record(-15, 400, 0, "DejaVu Sans"), "Book"},
        {record(-15, 700, 0, "DejaVu Sans"), "Bold"},
        {record(-15, 400, 1, "DejaVu Sans"), "Oblique"},
        {record(-15, 700, 1, "DejaVu Serif"), "Bold Italic"},
    };
    for (const expected_style& e : expected_styles) {
        const QFont q = to_dialog_qfont(e.font);
        EXPECT_EQ(q.styleName().toStdString(), e.style) << describe(e.font);
        EXPECT_TRUE(QFontDatabase::styles(q.family()).contains(q.styleName())) << describe(e.font);
        EXPECT_EQ(q.italic(), e.font.italic != 0) << describe(e.font);
    }
}

// An empty face name ("any face") comes back as the face the font is drawn in; a face that is
// not installed here keeps its name although the font is drawn in the fallback.
TEST_F(qt_common_dialogs_test, face_names_through_qt) {
    const font_description any_face = record(-15, 400, 0, "");
    EXPECT_EQ(from_qfont(to_qfont(any_face), any_face).face_name, fallback_face);
    const font_description missing = record(-15, 400, 0, "Face Of Another Machine");
    EXPECT_EQ(QFontInfo(to_qfont(missing)).family().toStdString(), fallback_face);
    EXPECT_EQ(from_qfont(to_qfont(missing), missing).face_name, "Face Of Another Machine");
}

// A font named only by its style is read as that face.
TEST_F(qt_common_dialogs_test, a_named_style_decides_weight_and_slant) {
    QFont q(QStringLiteral("DejaVu Sans"));
    q.setPixelSize(15);
    q.setStyleName(QStringLiteral("Bold Oblique"));
    const font_description back = from_qfont(q, font_description{});
    EXPECT_EQ(back.weight, 700);
    EXPECT_EQ(back.italic, 1);
    EXPECT_EQ(back.height, -15);
}

// The font dialog opens on the font in use, and OK without a change gives it back unchanged.
TEST_F(qt_common_dialogs_test, font_dialog_ok_without_change_changes_nothing) {
    std::vector<font_case> cases = font_cases();
    cases.push_back({"any face", record(-15, 400, 0, "")});
    for (const font_case& c : cases) {
        std::string opened_style;
        bool opened_italic = true;
        modal_answerer answer([&] {
            QFontDialog* d = modal_of_type<QFontDialog>();
            if (!d) return false;
            opened_style = d->currentFont().styleName().toStdString();
            opened_italic = d->currentFont().italic();
            d->accept();
            return true;
        });
        const auto chosen = dialogs.pick_font(c.font);
        ASSERT_TRUE(answer.done()) << c.name;
        ASSERT_TRUE(chosen.has_value()) << c.name;
        EXPECT_TRUE(same_font(*chosen, c.font)) << c.name << ": " << describe(*chosen);
        EXPECT_EQ(opened_style, to_dialog_qfont(c.font).styleName().toStdString()) << c.name;
        EXPECT_EQ(opened_italic, c.font.italic != 0) << c.name;
    }
}

// What the user changes in the font dialog is taken; what they leave keeps its exact value.
TEST_F(qt_common_dialogs_test, font_dialog_takes_what_was_changed) {
    const font_description regular = record(-14, 400, 0, "DejaVu Sans");
    struct change {
        const char* name;
        const char* style;
        int point_size;  // 0: as the dialog showed it
        font_description expected;
    };
    const change changes[] = {
        // 14 pixels show as 11 points, which would come back as 15 pixels.
        {"style only", "Bold", 0, record(-14, 700, 0, "DejaVu Sans")},
        {"size only", nullptr, 20, record(-27, 400, 0, "DejaVu Sans")},
        {"both", "Oblique", 9, record(-12, 400, 1, "DejaVu Sans")},
    };
    for (const change& c : changes) {
        modal_answerer answer([&] {
            QFontDialog* d = modal_of_type<QFontDialog>();
            if (!d) return false;
            const QFont shown = d->currentFont();
            const QString style = c.style ? QString::fromLatin1(c.style) : shown.styleName();
            const int size = c.point_size ? c.point_size : shown.pointSize();
            d->setCurrentFont(QFontDatabase::font(shown.family(), style, size));
            d->accept();
            return true;
        });
        const auto chosen = dialogs.pick_font(regular);
        ASSERT_TRUE(answer.done()) << c.name;
        ASSERT_TRUE(chosen.has_value()) << c.name;
        EXPECT_TRUE(same_font(*chosen, c.expected)) << c.name << ": " << describe(*chosen);
    }
}

// Cancelling the font dialog gives no font.
TEST_F(qt_common_dialogs_test, font_dialog_cancel_gives_nothing) {
    modal_answerer answer([&] {
        QFontDialog* d = modal_of_type<QFontDialog>();
        if (!d) return false;
        d->reject();
        return true;
    });
    EXPECT_FALSE(dialogs.pick_font(shipped_screen_font()).has_value());
    EXPECT_TRUE(answer.done());
}

// The font dialog opens at least at the size its layout asks for, every list showing its
// longest entry whole.
TEST_F(qt_common_dialogs_test, font_dialog_lists_are_not_cut) {
    QSize size, hint;
    std::vector<int> missing;
    modal_answerer answer([&] {
        QFontDialog* d = modal_of_type<QFontDialog>();
        if (!d) return false;
        size = d->size();
        hint = d->sizeHint();
        for (const QListView* list : d->findChildren<QListView*>()) {
            if (list->isVisible()) missing.push_back(list->sizeHintForColumn(0) - list->viewport()->width());
        }
        d->reject();
        return true;
    });
    dialogs.pick_font(shipped_screen_font());
    ASSERT_TRUE(answer.done());
    // No dialog grows past the screen (800 by 600 pixels off screen).
    const QSize wanted = hint.boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size());
    EXPECT_GE(size.width(), wanted.width());
    EXPECT_GE(size.height(), wanted.height());
    ASSERT_EQ(missing.size(), 3u);  // family, style, size
    for (int m : missing) EXPECT_LE(m, 0);
}

using custom_colours = std::array<colour, 16>;

// A colour added to the custom colours in one use is offered again in the next, even when
// Qt's own store of custom colours changed in between, and both uses hand them back.
TEST_F(qt_common_dialogs_test, custom_colours_survive_between_uses) {
    custom_colours custom{};
    custom.fill(black);

    QSize size, hint;
    modal_answerer first([&] {
        QColorDialog* d = modal_of_type<QColorDialog>();
        if (!d) return false;
        size = d->size();
        hint = d->sizeHint();
        d->setCurrentColor(QColor(70, 130, 180));
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->text().contains(QStringLiteral("Custom"))) b->click();
        }
        d->accept();
        return true;
    });
    const auto picked = dialogs.pick_colour(amber, custom.data());
    ASSERT_TRUE(first.done());
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, steel_blue);
    EXPECT_EQ(std::count(custom.begin(), custom.end(), steel_blue), 1);
    EXPECT_EQ(std::count(custom.begin(), custom.end(), black), 15);
    EXPECT_GE(size.width(), hint.width());
    EXPECT_GE(size.height(), hint.height());

    // Anything else in the program that uses Qt's colour dialog changes Qt's store.
    for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);

    custom_colours shown{};
    QColor opened_on;
    modal_answerer second([&] {
        QColorDialog* d = modal_of_type<QColorDialog>();
        if (!d) return false;
        for (int i = 0; i < 16; ++i) shown[i] = from_qcolor(QColorDialog::customColor(i));
        opened_on = d->currentColor();
        d->accept();
        return true;
    });
    const custom_colours kept = custom;
    const auto again = dialogs.pick_colour(steel_blue, custom.data());
    ASSERT_TRUE(second.done());
    EXPECT_EQ(shown, kept);
    EXPECT_EQ(custom, kept);
    EXPECT_EQ(from_qcolor(opened_on), steel_blue);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, steel_blue);
}

// Cancel gives no colour, but a custom colour added before it is kept.
TEST_F(qt_common_dialogs_test, colour_dialog_cancel_keeps_added_custom_colours) {
    custom_colours custom{};
    custom.fill(white);
    modal_answerer answer([&] {
        QColorDialog* d = modal_of_type<QColorDialog>();
        if (!d) return false;
        d->setCurrentColor(QColor(244, 196, 72));
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->text().contains(QStringLiteral("Custom"))) b->click();
        }
        d->reject();
        return true;
    });
    EXPECT_FALSE(dialogs.pick_colour(black, custom.data()).has_value());
    ASSERT_TRUE(answer.done());
    EXPECT_EQ(std::count(custom.begin(), custom.end(), amber), 1);
}

struct qt_file_dialog_test : qt_common_dialogs_test {
    QTemporaryDir folder;
    std::string path(const char* name) const {
        return QDir(folder.path()).filePath(QString::fromLatin1(name)).toStdString();
    }
    void make_file(const char* name) {
        QFile f(QString::fromStdString(path(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    file_dialog_request configuration_request(const char* title) const {
        file_dialog_request r;
        r.title = title;
        r.filter_name = "Special configuration file format (*.roi)";
        r.filter_pattern = "*.roi";
        r.default_extension = "roi";
        r.initial_folder = folder.path().toStdString();
        return r;
    }
};

// The open dialog leaves the choice of dialog to the desktop (off screen there is none, so
// Qt's own appears), shows the title and filter, and gives the full path of the chosen file.
TEST_F(qt_file_dialog_test, open_dialog_gives_the_chosen_existing_file) {
    make_file("room.roi");
    file_dialog_request r = configuration_request("Load configuration filename");
    r.must_exist = true;
    bool desktop_allowed = false;
    std::string title, filter;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    modal_answerer answer([&] {
        QFileDialog* d = modal_of_type<QFileDialog>();
        if (!d) return false;
        desktop_allowed = !d->testOption(QFileDialog::DontUseNativeDialog);
        title = d->windowTitle().toStdString();
        filter = d->selectedNameFilter().toStdString();
        mode = d->fileMode();
        // Typed as the user does: selectFile leaves a name box that has the focus alone.
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return false;
        name->setText(QStringLiteral("room.roi"));
        static_cast<QDialog*>(d)->accept();  // as the dialog's own Open button does
        return true;
    });
    const auto chosen = dialogs.open_file(r);
    ASSERT_TRUE(answer.done());
    EXPECT_TRUE(desktop_allowed);
    EXPECT_EQ(title, "Load configuration filename");
    EXPECT_EQ(filter, "Special configuration file format (*.roi)");
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, path("room.roi"));
}

// The save dialog starts on the path last chosen, adds the default extension and is set to
// ask before it replaces a file; Cancel gives no name.
TEST_F(qt_file_dialog_test, save_dialog_adds_the_extension) {
    file_dialog_request r = configuration_request("Save configuration filename");
    r.overwrite_prompt = true;
    r.initial_name = path("plan");
    bool desktop_allowed = false, asks_before_replacing = false;
    std::string preselected_name, preselected_folder;
    modal_answerer answer([&] {
        QFileDialog* d = modal_of_type<QFileDialog>();
        if (!d) return false;
        desktop_allowed = !d->testOption(QFileDialog::DontUseNativeDialog);
        asks_before_replacing = !d->testOption(QFileDialog::DontConfirmOverwrite);
        if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            preselected_name = name->text().toStdString();
        }
        preselected_folder = d->directory().absolutePath().toStdString();
        static_cast<QDialog*>(d)->accept();
        return true;
    });
    const auto chosen = dialogs.save_file(r);
    ASSERT_TRUE(answer.done());
    EXPECT_TRUE(desktop_allowed);
    EXPECT_TRUE(asks_before_replacing);
    EXPECT_EQ(preselected_name, "plan");
    EXPECT_EQ(preselected_folder, QDir(folder.path()).absolutePath().toStdString());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, path("plan.roi"));

    modal_answerer cancel([&] {
        QFileDialog* d = modal_of_type<QFileDialog>();
        if (!d) return false;
        d->reject();
        return true;
    });
    EXPECT_FALSE(dialogs.save_file(r).has_value());
    EXPECT_TRUE(cancel.done());
}

// A further filter is listed after the request's own, which the dialog starts on; choosing it
// gives a name typed without an extension the further filter's.
TEST_F(qt_file_dialog_test, further_filter_listed_second_with_its_extension) {
    file_dialog_request r = configuration_request("Save configuration filename");
    r.further_filters = {{"Readable configuration file, JSON (*.json)", "*.json", "json"}};
    QStringList filters;
    std::string first_selected, suffix_after;
    modal_answerer answer([&] {
        QFileDialog* d = modal_of_type<QFileDialog>();
        if (!d) return false;
        filters = d->nameFilters();
        first_selected = d->selectedNameFilter().toStdString();
        auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!types || !name) return false;
        types->setCurrentIndex(1);
        // What the user's choice in the list emits.
        Q_EMIT types->activated(1);
        Q_EMIT types->textActivated(types->itemText(1));
        suffix_after = d->defaultSuffix().toStdString();
        name->setText(QStringLiteral("plan"));
        static_cast<QDialog*>(d)->accept();
        return true;
    });
    const auto chosen = dialogs.save_file(r);
    ASSERT_TRUE(answer.done());
    EXPECT_EQ(filters, QStringList({QStringLiteral("Special configuration file format (*.roi)"),
                                    QStringLiteral("Readable configuration file, JSON (*.json)")}));
    EXPECT_EQ(first_selected, "Special configuration file format (*.roi)");
    EXPECT_EQ(suffix_after, "json");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, path("plan.json"));
}

// Qt's file dialog shows its places and every column of the file list whole once the folder
// has been read.
TEST_F(qt_file_dialog_test, file_list_columns_and_places_are_not_cut) {
    make_file("room.roi");
    make_file("listening room with the bookshelves moved.roi");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Loudspeaker measurements")));
    std::vector<std::string> cut;
    bool columns_seen = false;
    QElapsedTimer waited;
    waited.start();
    modal_answerer answer([&] {
        QFileDialog* d = modal_of_type<QFileDialog>();
        if (!d) return false;
        auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* places = d->findChild<QListView*>(QStringLiteral("sidebar"));
        if (!tree || !places) return false;
        const QAbstractItemView& list = *tree;
        const bool loaded = tree->model()->rowCount(tree->rootIndex()) == 3;
        std::vector<std::string> now;
        QHeaderView* header = tree->header();
        for (int column = 1; column < header->count(); ++column) {
            const int needed = std::max(header->sectionSizeHint(column), list.sizeHintForColumn(column));
            if (!header->isSectionHidden(column) && header->sectionSize(column) < needed) {
                now.push_back("column " + std::to_string(column));
            }
        }
        if (header->length() > tree->viewport()->width()) now.push_back("file list");
        if (places->sizeHintForColumn(0) > places->viewport()->width()) now.push_back("places");
        if ((!loaded || !now.empty()) && waited.elapsed() < scan_wait_ms) return false;
        columns_seen = loaded && header->count() == 4;
        cut = now;
        d->reject();
        return true;
    });
    dialogs.open_file(configuration_request("Load configuration filename"));
    ASSERT_TRUE(answer.done());
    EXPECT_TRUE(columns_seen);
    EXPECT_TRUE(cut.empty()) << "cut: " << (cut.empty() ? "" : cut.front());
}

// What a print dialog offered and how it was labelled, read while it is open.
struct print_dialog_seen {
    bool opened = false;
    std::string title, confirm_text, file_name;
    bool to_file = false, selection = true, page_range = true, current_page = true, collate = true;
};

void look_at(QPrintDialog& d, print_dialog_seen& seen) {
    seen.opened = true;
    seen.title = d.windowTitle().toStdString();
    if (auto* box = d.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) seen.confirm_text = ok->text().toStdString();
    }
    if (auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"))) seen.file_name = name->text().toStdString();
    seen.to_file = d.testOption(QAbstractPrintDialog::PrintToFile);
    seen.selection = d.testOption(QAbstractPrintDialog::PrintSelection);
    seen.page_range = d.testOption(QAbstractPrintDialog::PrintPageRange);
    seen.current_page = d.testOption(QAbstractPrintDialog::PrintCurrentPage);
    seen.collate = d.testOption(QAbstractPrintDialog::PrintCollateCopies);
}

// Both print dialogs offer the choice of printer and printing to a PDF file, but no
// selection, page range, current page or collating; cancelled, set-up is false and printing
// gives no device.
TEST_F(qt_common_dialogs_test, cancelled_print_dialogs_give_nothing) {
    print_dialog_seen setup, print;
    {
        modal_answerer cancel([&] {
            QPrintDialog* d = modal_of_type<QPrintDialog>();
            if (!d) return false;
            look_at(*d, setup);
            d->reject();
            return true;
        });
        EXPECT_FALSE(dialogs.printer_setup());
        EXPECT_TRUE(cancel.done());
    }
    {
        modal_answerer cancel([&] {
            QPrintDialog* d = modal_of_type<QPrintDialog>();
            if (!d) return false;
            look_at(*d, print);
            d->reject();
            return true;
        });
        EXPECT_EQ(dialogs.print_dialog(), nullptr);
        EXPECT_TRUE(cancel.done());
    }
    for (const print_dialog_seen* seen : {&setup, &print}) {
        ASSERT_TRUE(seen->opened);
        EXPECT_TRUE(seen->to_file);
        EXPECT_FALSE(seen->selection);
        EXPECT_FALSE(seen->page_range);
        EXPECT_FALSE(seen->current_page);
        EXPECT_FALSE(seen->collate);
    }
    // Set-up only chooses; printing is confirmed by Qt's own Print button.
    EXPECT_EQ(setup.title, "Print Setup");
    EXPECT_EQ(setup.confirm_text, "OK");
    EXPECT_NE(print.title, "Print Setup");
    EXPECT_NE(print.confirm_text, "OK");
}

// Printing to a PDF file chosen in set-up prints nothing then, is offered again by the print
// dialog, and the device it gives writes the pages to that file.
TEST_F(qt_common_dialogs_test, printer_chosen_in_setup_prints_the_next_job) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = QDir(folder.path()).filePath(QStringLiteral("screens.pdf")).toStdString();
    print_dialog_seen print;
    bool file_printer_offered = false;
    {
        modal_answerer choose([&] {
            QPrintDialog* d = modal_of_type<QPrintDialog>();
            if (!d) return false;
            auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (!printers || !name) return false;
            const int to_file = printers->findText(QStringLiteral("Print to File (PDF)"));
            file_printer_offered = to_file >= 0;
            if (file_printer_offered) printers->setCurrentIndex(to_file);
            name->setText(QString::fromStdString(file));
            d->accept();  // as its confirming button does
            return true;
        });
        EXPECT_TRUE(dialogs.printer_setup());
        ASSERT_TRUE(choose.done());
    }
    ASSERT_TRUE(file_printer_offered);
    EXPECT_EQ(dialogs.printer().outputFormat(), QPrinter::PdfFormat);
    EXPECT_FALSE(std::filesystem::exists(file));

    std::unique_ptr<print_device> device;
    {
        modal_answerer confirm([&] {
            QPrintDialog* d = modal_of_type<QPrintDialog>();
            if (!d) return false;
            look_at(*d, print);
            d->accept();
            return true;
        });
        device = dialogs.print_dialog();
        ASSERT_TRUE(confirm.done());
    }
    EXPECT_EQ(print.file_name, file);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->start_document("Tessaly screen print"));
    for (int page = 0; page < 2; ++page) {
        canvas* c = device->start_page();
        ASSERT_NE(c, nullptr);
        c->text_out(100, 100, "Room");
        ASSERT_TRUE(device->end_page());
    }
    ASSERT_TRUE(device->end_document()) << static_cast<qt_print_device&>(*device).error();
    QFile written(QString::fromStdString(file));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
}

}  // namespace
}  // namespace tessaly
