#include "platform/qt/qt_common_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>

#include "platform/qt/font_mapping.h"
#include "platform/qt/qt_print_device.h"
#include "platform/qt/qt_strings.h"

namespace tessaly {

namespace {

constexpr int custom_colour_count = 16;

QString filter_text(const file_dialog_request& r) {
    const QString name = to_qstring(r.filter_name);
    // A filter name that already shows its pattern is used as it stands.
    if (name.contains(QLatin1Char('('))) return name;
    return name + QStringLiteral(" (") + to_qstring(r.filter_pattern) + QStringLiteral(")");
}

std::optional<std::string> run_file_dialog(QWidget* owner, const file_dialog_request& r, bool save) {
    QFileDialog dialog(owner, to_qstring(r.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : (r.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    dialog.setNameFilter(filter_text(r));
    if (!r.default_extension.empty()) dialog.setDefaultSuffix(to_qstring(r.default_extension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && r.overwrite_prompt));
    if (!r.initial_folder.empty()) dialog.setDirectory(to_qstring(r.initial_folder));
    if (!r.initial_name.empty()) dialog.selectFile(to_qstring(r.initial_name));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return to_std_string(chosen.front());
}

}  // namespace

qt_common_dialogs::qt_common_dialogs(QWidget* owner) : owner_(owner), printer_(std::make_shared<QPrinter>()) {}

std::optional<std::string> qt_common_dialogs::open_file(const file_dialog_request& r) {
    return run_file_dialog(owner_, r, false);
}

std::optional<std::string> qt_common_dialogs::save_file(const file_dialog_request& r) {
    return run_file_dialog(owner_, r, true);
}

std::optional<colour> qt_common_dialogs::pick_colour(colour initial, colour custom[16]) {
    for (int i = 0; i < custom_colour_count; ++i) QColorDialog::setCustomColor(i, to_qcolor(custom[i]));
    QColorDialog dialog(to_qcolor(initial), owner_);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The custom colours are the user's whether or not the choice was confirmed.
    for (int i = 0; i < custom_colour_count; ++i) custom[i] = from_qcolor(QColorDialog::customColor(i));
    if (!accepted) return std::nullopt;
    return from_qcolor(dialog.selectedColor());
}

std::optional<font_description> qt_common_dialogs::pick_font(const font_description& initial) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, to_qfont(initial), owner_, QString(),
                                              QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    if (!ok) return std::nullopt;
    return from_qfont(chosen, initial);
}

std::unique_ptr<print_device> qt_common_dialogs::print_dialog() {
    QPrintDialog dialog(printer_.get(), owner_);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return std::make_unique<qt_print_device>(printer_);
}

bool qt_common_dialogs::printer_setup() {
    QPageSetupDialog dialog(printer_.get(), owner_);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace tessaly
