/*
 * Turns the forms layer's message box and file dialog requests into modal Qt dialogs and hands
 * back the person's answer in the forms layer's terms. ShowMessageBox builds its buttons from the
 * style through the forms helpers and returns the style's code of the button clicked.
 * ShowFileDialog sets the mode, a side bar of the drive folders, the first folder, the filters and
 * the proposed name, then converts the chosen files back with win32::Paths. A path that cannot be
 * converted becomes empty and is ignored rather than failing the dialog.
 */
#include "platform/desktop/Dialogs.h"

#include <filesystem>

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Constants.h"
#include "platform/runtime/Error.h"
#include "platform/win32/Paths.h"

namespace orvex::desktop {
namespace {

// The style is masked to its icon bits; only the four icon constants map to a Qt icon, and any
// other value shows none.
QMessageBox::Icon IconOf(int32_t style) {
    switch (style & 0x70) {
        case forms::vbCritical: return QMessageBox::Critical;
        case forms::vbQuestion: return QMessageBox::Question;
        case forms::vbExclamation: return QMessageBox::Warning;
        case forms::vbInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// Roles only guide Qt's layout of the buttons; the answer is read from the clicked button itself,
// so a button given ActionRole still returns its own code.
QMessageBox::ButtonRole RoleOf(int32_t button) {
    switch (button) {
        case forms::vbOK:
        case forms::vbRetry: return QMessageBox::AcceptRole;
        case forms::vbYes: return QMessageBox::YesRole;
        case forms::vbNo: return QMessageBox::NoRole;
        case forms::vbCancel:
        case forms::vbAbort: return QMessageBox::RejectRole;
        default: return QMessageBox::ActionRole;
    }
}

// The Linux folder a Windows-form or Linux path names, or the empty path when it names none.
std::filesystem::path LinuxPath(const std::string& path) {
    // An empty request skips conversion; a conversion that throws runtime::Error also gives the
    // empty path, which callers treat as no folder.
    if (path.empty()) return {};
    try {
        return win32::Paths::ToLinux(path);
    } catch (const runtime::Error&) {
        return {};
    }
}

// Qt reads a filter as "Description (patterns)" with spaces between the patterns: {"Text files",
// "*.txt;*.log"} becomes "Text files (*.txt *.log)", and a description that already ends in
// "(*.txt *.log)" is kept as it is.
QString FilterText(const std::pair<std::string, std::string>& filter) {
    QString description = QString::fromStdString(filter.first);
    QString patterns = QString::fromStdString(filter.second).replace(QLatin1Char(';'), QLatin1Char(' '));
    if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')'))) return description;
    return description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

}  // namespace

int32_t ShowMessageBox(const forms::MessageBoxRequest& request, QWidget* parent) {
    QMessageBox box(IconOf(request.Buttons), QString::fromStdString(request.Title),
                    QString::fromStdString(request.Prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    QMessageBox::NoButton, parent);
    const std::vector<int32_t> buttons = forms::MessageBoxButtons(request.Buttons);
    // The default button takes Enter and is also the answer when the box closes with no button
    // clicked.
    const int32_t fallback = forms::MessageBoxDefaultButton(request.Buttons);
    std::vector<std::pair<QAbstractButton*, int32_t>> shown;
    for (int32_t button : buttons) {
        QPushButton* added = box.addButton(QString::fromStdString(forms::MessageBoxButtonName(button)), RoleOf(button));
        shown.emplace_back(added, button);
        if (button == fallback) box.setDefaultButton(added);
        // Cancel takes Esc; when there is only one button, that button takes it.
        if (button == forms::vbCancel || buttons.size() == 1) box.setEscapeButton(added);
    }
    box.exec();
    // The clicked widget is matched against the buttons added, so the style's code is returned,
    // not Qt's.
    for (const auto& [widget, button] : shown)
        if (box.clickedButton() == widget) return button;
    return fallback;
}

forms::FileDialogAnswer ShowFileDialog(const forms::FileDialogRequest& request, QWidget* parent) {
    QFileDialog dialog(parent, QString::fromStdString(request.Title));
    // Qt's own dialog is used, which shows the side bar set below; overwrite questions are left to
    // the caller.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save dialog takes any name; for opening, multiple selection wins over must-exist, and with
    // neither flag any name is taken.
    if (request.Save) dialog.setFileMode(QFileDialog::AnyFile);
    else if (request.Flags & forms::OFN_ALLOWMULTISELECT) dialog.setFileMode(QFileDialog::ExistingFiles);
    else if (request.Flags & forms::OFN_FILEMUSTEXIST) dialog.setFileMode(QFileDialog::ExistingFile);
    else dialog.setFileMode(QFileDialog::AnyFile);

    QList<QUrl> sideBar;
    // The error code keeps a missing drives folder from throwing; the side bar then holds only the
    // home folder.
    std::error_code ignored;
    for (const auto& drive : std::filesystem::directory_iterator(win32::Paths::DrivesFolder(), ignored))
        if (drive.is_directory()) sideBar.push_back(QUrl::fromLocalFile(QString::fromStdString(drive.path().string())));
    // The drives are sorted by path so they appear in name order, with the home folder added last.
    std::sort(sideBar.begin(), sideBar.end(), [](const QUrl& a, const QUrl& b) { return a.path() < b.path(); });
    sideBar.push_back(QUrl::fromLocalFile(QDir::homePath()));
    dialog.setSidebarUrls(sideBar);

    const std::filesystem::path folder = LinuxPath(request.InitialFolder);
    // The first folder is applied only when it converts and exists as a folder; otherwise Qt's own
    // starting folder stays.
    if (!folder.empty() && std::filesystem::is_directory(folder, ignored))
        dialog.setDirectory(QString::fromStdString(folder.string()));
    QStringList filters;
    for (const auto& filter : request.Filters) filters.push_back(FilterText(filter));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1 and is clamped: 0 selects the first filter, and 5 with three
        // filters selects the third.
        const int index = std::clamp(request.FilterIndex, 1, static_cast<int>(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    if (!request.ProposedName.empty()) {
        // A name with a slash or backslash is a full path and is converted; a bare name is kept,
        // so it goes into the dialog's current folder.
        const bool hasFolder = request.ProposedName.find_first_of("\\/") != std::string::npos;
        const std::filesystem::path proposed = hasFolder ? LinuxPath(request.ProposedName)
                                                         : std::filesystem::path(request.ProposedName);
        dialog.selectFile(QString::fromStdString(proposed.string()));
    }
    // A cancelled dialog answers with a default FileDialogAnswer, with no files.
    if (dialog.exec() != QDialog::Accepted) return {};
    forms::FileDialogAnswer answer;
    for (const QString& file : dialog.selectedFiles()) answer.Files.push_back(win32::Paths::ToWindows(file.toStdString()));
    // The chosen filter goes back counting from 1, or 0 when it is not one of the request's
    // filters (as when there were none).
    const qsizetype chosenFilter = filters.indexOf(dialog.selectedNameFilter());
    answer.FilterIndex = chosenFilter >= 0 ? static_cast<int32_t>(chosenFilter + 1) : 0;
    return answer;
}

}  // namespace orvex::desktop
