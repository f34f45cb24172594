#include "platform/qt/qt_common_dialogs.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QListView>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>
#include <functional>

#include "platform/qt/font_mapping.h"
#include "platform/qt/qt_print_device.h"
#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

constexpr int custom_colour_count = 16;

// Qt's widget file dialog opens at about 600 by 400 pixels, too narrow for its places and
// its four columns side by side; this is where it starts before its contents are measured.
constexpr QSize smallest_file_dialog{760, 460};
// The file-name column grows with the longest name up to this width; longer names scroll.
constexpr int widest_name_column = 420;
// Widening the font dialog is repeated while its lists are short: its layout shares each
// step between the three lists side by side.
constexpr int list_widening_passes = 4;

// Runs `fit` just before the dialog appears: only then does Qt know whether it shows widgets
// of its own (a file dialog may hand over to the desktop's) and how wide their contents are.
class fit_on_show : public QObject {
public:
    fit_on_show(QDialog& dialog, std::function<void(QDialog&)> fit)
        : QObject(&dialog), dialog_(dialog), fit_(std::move(fit)) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Show) fit_(dialog_);
        return false;
    }

private:
    QDialog& dialog_;
    std::function<void(QDialog&)> fit_;
};

QRect available_area(const QWidget& w) {
    const QScreen* screen = w.screen();
    return screen ? screen->availableGeometry() : QRect();
}

// Widens and heightens the dialog by the given amounts, no further than the screen holds,
// and keeps it on the screen.
void grow(QWidget& w, int extra_width, int extra_height) {
    if (extra_width <= 0 && extra_height <= 0) return;
    QSize size = w.size() + QSize(std::max(0, extra_width), std::max(0, extra_height));
    const QRect area = available_area(w);
    if (area.isValid()) size = size.boundedTo(area.size());
    w.resize(size);
    if (w.isVisible() && area.isValid()) {
        QRect frame = w.frameGeometry();
        if (frame.right() > area.right()) frame.moveRight(area.right());
        if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
        w.move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
    }
}

// At least the size the dialog's layout asks for: Qt's font dialog opens at a fixed 500 by
// 360 pixels, narrower than its own size hint, and cuts its lists.
void fit_to_hint(QWidget& w, QSize smallest = QSize()) {
    const QSize wanted = w.size().expandedTo(w.sizeHint()).expandedTo(smallest);
    grow(w, wanted.width() - w.width(), wanted.height() - w.height());
}

// How much wider a view's visible area must be to show its column whole.
int shortfall(const QAbstractItemView& view, int column) {
    return view.sizeHintForColumn(column) - view.viewport()->width();
}

void widen_for_lists(QDialog& dialog) {
    for (int pass = 0; pass < list_widening_passes; ++pass) {
        int missing = 0;
        for (const QListView* list : dialog.findChildren<QListView*>()) {
            if (list->isVisible()) missing += std::max(0, shortfall(*list, 0));
        }
        if (missing == 0) return;
        const int before = dialog.width();
        grow(dialog, missing, 0);
        if (dialog.width() == before) return;
    }
}

// The size, type and date columns as wide as their title and their widest entry, the name
// column as wide as its longest name up to a limit; returns the width they take together.
int fit_columns(QTreeView& tree) {
    QHeaderView* header = tree.header();
    const QAbstractItemView& view = tree;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        int needed = std::max(header->sectionSizeHint(column), view.sizeHintForColumn(column));
        if (column == 0) needed = std::min(needed, widest_name_column);
        if (header->sectionSize(column) < needed) header->resizeSection(column, needed);
    }
    return header->length();
}

// Qt's widget file dialog, when the desktop offers none of its own: the places at the side
// and every column of the file list are shown whole.
void fit_file_dialog(QDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (!tree || !sidebar || !splitter || splitter->count() != 2) return;

    const int list_missing = std::max(0, fit_columns(*tree) - tree->viewport()->width());
    const int places_missing = std::max(0, shortfall(*sidebar, 0));
    const int places_width = splitter->sizes().front() + places_missing;
    grow(dialog, list_missing + places_missing, 0);
    const int rest = splitter->width() - splitter->handleWidth() - places_width;
    splitter->setSizes({places_width, std::max(rest, 0)});
}

void fit_file_dialog_on_show(QFileDialog& dialog) {
    new fit_on_show(dialog, [](QDialog& d) {
        fit_to_hint(d, smallest_file_dialog);
        fit_file_dialog(d);
        // Entries arrive from a background scan after the dialog opens, and again for every
        // folder the user goes into.
        if (auto* model = d.findChild<QFileSystemModel*>()) {
            QObject::connect(model, &QFileSystemModel::directoryLoaded, &d, [&d] { fit_file_dialog(d); });
        }
    });
}

QString filter_text(const std::string& filter_name, const std::string& pattern) {
    const QString name = to_qstring(filter_name);
    // A filter name that already shows its pattern is used as it stands.
    if (name.contains(QLatin1Char('('))) return name;
    return name + QStringLiteral(" (") + to_qstring(pattern) + QStringLiteral(")");
}

// The request's filter first, and the one the dialog starts on; while a further one is chosen,
// a name typed without an extension takes that filter's.
void offer_filters(QFileDialog& dialog, const file_dialog_request& r) {
    QStringList filters{filter_text(r.filter_name, r.filter_pattern)};
    QStringList extensions{to_qstring(r.default_extension)};
    for (const file_filter& f : r.further_filters) {
        filters << filter_text(f.name, f.pattern);
        extensions << to_qstring(f.extension);
    }
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
    if (!r.default_extension.empty()) dialog.setDefaultSuffix(extensions.front());
    if (r.further_filters.empty()) return;
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters, extensions](const QString& f) {
        const qsizetype chosen = filters.indexOf(f);
        if (chosen >= 0) dialog.setDefaultSuffix(extensions[chosen]);
    });
}

// The desktop's own file dialog where it offers one (through its platform theme or the
// portal); Qt's widget dialog otherwise.
std::optional<std::string> run_file_dialog(QWidget* owner, const file_dialog_request& r, bool save) {
    QFileDialog dialog(owner, to_qstring(r.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : (r.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    offer_filters(dialog, r);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && r.overwrite_prompt));
    if (!r.initial_folder.empty()) dialog.setDirectory(to_qstring(r.initial_folder));
    if (!r.initial_name.empty()) dialog.selectFile(to_qstring(r.initial_name));
    fit_file_dialog_on_show(dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return to_std_string(chosen.front());
}

// Both print dialogs choose a printer and its settings for a job of whole views, one to a
// page: there is no selection, page range or current page to offer, and one copy of a page
// follows another without collating. Printing to a PDF file stays, as on this desktop a PDF is
// what people usually print to.
void offer_printer_choice(QPrintDialog& dialog) {
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
}

// In set-up the dialog only takes the choice: its confirming button prints nothing.
void name_as_setup(QPrintDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    new fit_on_show(dialog, [](QDialog& d) {
        for (QDialogButtonBox* box : d.findChildren<QDialogButtonBox*>()) {
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
        }
    });
}

}  // namespace

// At the printer's own resolution (a PDF file's is fine enough for any printer), so that
// positions and font heights on paper are not rounded to screen pixels.
qt_common_dialogs::qt_common_dialogs(QWidget* owner)
    : owner_(owner), printer_(std::make_shared<QPrinter>(QPrinter::HighResolution)) {}

std::optional<std::string> qt_common_dialogs::open_file(const file_dialog_request& r) {
    return run_file_dialog(owner_, r, false);
}

std::optional<std::string> qt_common_dialogs::save_file(const file_dialog_request& r) {
    return run_file_dialog(owner_, r, true);
}

std::optional<colour> qt_common_dialogs::pick_colour(colour initial, colour custom[16]) {
    // Qt keeps one set of custom colours for the whole program (and stores it between runs);
    // ours are the caller's, so they are handed in on every use and taken back after it.
    for (int i = 0; i < custom_colour_count; ++i) QColorDialog::setCustomColor(i, to_qcolor(custom[i]));
    QColorDialog dialog(to_qcolor(initial), owner_);
    // The desktop's colour dialogs do not keep sixteen custom colours.
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    new fit_on_show(dialog, [](QDialog& d) { fit_to_hint(d); });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The custom colours are the user's whether or not the choice was confirmed.
    for (int i = 0; i < custom_colour_count; ++i) custom[i] = from_qcolor(QColorDialog::customColor(i));
    if (!accepted) return std::nullopt;
    return from_qcolor(dialog.selectedColor());
}

std::optional<font_description> qt_common_dialogs::pick_font(const font_description& initial) {
    QFontDialog dialog(owner_);
    // Qt's own dialog: it lists only the installed faces and lets none be typed in, and the
    // scalable ones are those that draw well on the screen at every size.
    dialog.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    dialog.setCurrentFont(to_dialog_qfont(initial));
    const QFont opened = dialog.currentFont();
    new fit_on_show(dialog, [](QDialog& d) {
        fit_to_hint(d);
        widen_for_lists(d);
    });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return from_dialog_qfont(dialog.selectedFont(), opened, initial);
}

std::unique_ptr<print_device> qt_common_dialogs::print_dialog() {
    QPrintDialog dialog(printer_.get(), owner_);
    offer_printer_choice(dialog);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return std::make_unique<qt_print_device>(printer_);
}

bool qt_common_dialogs::printer_setup() {
    QPrintDialog dialog(printer_.get(), owner_);
    offer_printer_choice(dialog);
    name_as_setup(dialog);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace tessaly
