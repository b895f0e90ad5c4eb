// The settings dialog: the classifier's directory and the saved region.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TfmMain;

namespace platform {
class AutoSizeLabel;
class ComboBox;
} // namespace platform

class TfmConf : public QDialog
{
    Q_OBJECT
public:
    // The dialog reads and replaces the lookup window's settings state.
    explicit TfmConf(TfmMain &fmMain);

    QLabel *Label1;
    QToolButton *Bosn;
    QLabel *Label2;
    QPushButton *Bzap;
    QPushButton *Bexit;
    QPushButton *Btest;
    QLineEdit *Edirsp;
    platform::AutoSizeLabel *Ltest;
    platform::ComboBox *CBreg;

    void FormActivate(QObject *Sender);
    void BosnClick(QObject *Sender);
    void BtestClick(QObject *Sender);
    void CBserverChange(QObject *Sender);
    void BzapClick(QObject *Sender);
    void BexitClick(QObject *Sender);

    // The folder the user confirms in the file dialog, with a trailing delimiter,
    // or StartText unchanged when the user cancels.
    static std::string BrowseFolder(const std::string &StartText);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The path field shows a directory decoded for display, which may lose bytes of a name
    // that is not valid in the file-system encoding; the exact bytes are kept beside it.
    void showDirectory(const std::string &directory);
    std::string directoryField() const;

    TfmMain &m_fmMain;
    std::string m_directory;
    bool m_activated = false;
};
