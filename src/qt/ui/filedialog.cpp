// The modal file-open dialog: Qt's own, so that it behaves the same on every desktop.
#include "codepage.h"
#include "dialogs.h"

#include "toolkit/nextanswers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {

std::optional<textutil::PathBytes> RunOpenDialog(const OpenDialogSetup &setup)
{
    if (std::optional<textutil::PathBytes> answer; TakeOpenDialogAnswer(setup, answer))
        return answer;
    QStringList filters;
    for (const textutil::Utf8Text &filter : setup.filters)
        filters.append(QString::fromStdString(filter.bytes()));
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The entries show their descriptions only; the patterns still apply.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    if (setup.selectedFilter >= 0 && setup.selectedFilter < filters.size())
        dialog.selectNameFilter(filters.at(setup.selectedFilter));
    dialog.setDirectory(setup.startFolder.empty() ? QDir::currentPath() : PathToDisplay(setup.startFolder.bytes()));
    dialog.selectFile(QString::fromStdString(setup.fileName.bytes()));
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return textutil::PathBytes(PathFromUser(QFileInfo(dialog.selectedFiles().first()).absolutePath()));
}

} // namespace ui
