#include "filedialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform {

std::optional<QString> RunOpenDialog(const OpenDialogSetup &setup)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The entries show their descriptions only; the patterns still apply.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(setup.filters);
    if (setup.selectedFilter >= 0 && setup.selectedFilter < setup.filters.size())
        dialog.selectNameFilter(setup.filters.at(setup.selectedFilter));
    dialog.setDirectory(setup.startFolder.isEmpty() ? QDir::currentPath() : setup.startFolder);
    dialog.selectFile(setup.fileName);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().first()).absolutePath();
}

} // namespace platform
