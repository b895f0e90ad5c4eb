#include "fConf.h"

#include "datafiles/classifierentries.h"
#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "fMain.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/filedialog.h"
#include "platform/pictures.h"
#include "layout.h"
#include "platform/widgets.h"
#include "textutil/textutil.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

#include <unistd.h>

using namespace datafiles;
using windows::Place;
using windows::PictureButton;

namespace {

constexpr QSize kOuterSize(522, 224);
// Client area for that outer size with a usual frame.
constexpr QSize kClientSize(514, 197);

} // namespace

TfmConf::TfmConf(TfmMain &fmMain)
    : QDialog(&fmMain)
    , m_fmMain(fmMain)
{
    setObjectName(QStringLiteral("fmConf"));
    setWindowTitle(QStringLiteral("Настройка"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    resize(kClientSize);

    // Created in tab order, which is the focus chain. Enter is handled by keyPressEvent.
    Bzap = PictureButton(this, "Bzap", QStringLiteral("Записать"), platform::PenPicture(), {336, 155, 85, 25}, true);
    Bexit = PictureButton(this, "Bexit", QStringLiteral("Выход"), platform::DoorPicture(), {425, 155, 76, 25}, true);
    Btest = PictureButton(this, "Btest", QStringLiteral("Проверить соединение"), platform::TestPicture(),
                          {12, 156, 153, 25}, false);
    for (QPushButton *button : {Bzap, Bexit, Btest})
        button->setAutoDefault(false);
    Edirsp = Place<QLineEdit>(this, "Edirsp", {128, 16, 349, 21});
    Edirsp->setReadOnly(true);
    CBreg = Place<platform::ComboBox>(this, "CBreg", {128, 51, 261, 21});
    CBreg->setMaxVisibleItems(16);

    Label1 = Place<QLabel>(this, "Label1", {12, 20, 112, 13});
    Label1->setText(QStringLiteral("Путь к справочникам:"));
    Bosn = Place<QToolButton>(this, "Bosn", {480, 16, 23, 22});
    Bosn->setIcon(platform::FolderPicture());
    Bosn->setFocusPolicy(Qt::NoFocus);
    Label2 = Place<QLabel>(this, "Label2", {87, 55, 39, 13});
    Label2->setText(QStringLiteral("Регион:"));
    Ltest = Place<platform::AutoSizeLabel>(this, "Ltest", {172, 160, 4, 4});
    QFont bold = Ltest->font();
    bold.setBold(true);
    Ltest->setFont(bold);
    Bzap->setFocus();

    // Names for assistive technology where no caption says what a control is; the labels
    // lead to their fields.
    Edirsp->setAccessibleName(QStringLiteral("Путь к справочникам"));
    CBreg->setAccessibleName(QStringLiteral("Регион"));
    Bosn->setAccessibleName(QStringLiteral("Выбрать путь к справочникам"));
    Label1->setBuddy(Edirsp);
    Label2->setBuddy(CBreg);

    using platform::RunHandler;
    connect(Bosn, &QToolButton::clicked, this, [this] { RunHandler([this] { BosnClick(Bosn); }); });
    connect(Btest, &QPushButton::clicked, this, [this] { RunHandler([this] { BtestClick(Btest); }); });
    connect(Bzap, &QPushButton::clicked, this, [this] { RunHandler([this] { BzapClick(Bzap); }); });
    connect(Bexit, &QPushButton::clicked, this, [this] { RunHandler([this] { BexitClick(Bexit); }); });
    platform::OnFocusOut(Edirsp, [this] { RunHandler([this] { CBserverChange(Edirsp); }); });

    // Centred over the lookup window, never off the top or left edge.
    const QRect main = fmMain.frameGeometry();
    move(std::max(0, main.left() + (main.width() - kOuterSize.width()) / 2),
         std::max(0, main.top() + (main.height() - kOuterSize.height()) / 2));
}

void TfmConf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_activated || event->spontaneous())
        return;
    m_activated = true;
    QMetaObject::invokeMethod(
        this, [this] { platform::RunHandler([this] { FormActivate(this); }); }, Qt::QueuedConnection);
}

void TfmConf::keyPressEvent(QKeyEvent *event)
{
    // No default or cancel button: Enter presses only the focused button, Escape does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TfmConf::FormActivate(QObject *)
{
    // The delimiter is added to the shared value itself.
    std::string &ReferenceDir = m_fmMain.ReferenceDir;
    if (!ReferenceDir.empty() && ReferenceDir.back() != kPathDelimiter)
        ReferenceDir += kPathDelimiter;
    showDirectory(ReferenceDir);

    const std::string savedRegion = m_fmMain.SettingsAccessor.read("SAVE", "REGION", "");
    const std::string classifierPath = ResolvePath(ReferenceDir + kClassifierFileName);
    if (!IsRegularFile(classifierPath)) {
        platform::InfoMessage(QStringLiteral("Укажите и сохраните путь к справочникам (okato.spr) !!!"));
        return;
    }

    // The dialog's own copy of the lines, released once the box is filled.
    {
        const Lines lines = LoadClassifier(classifierPath);
        for (const std::string_view line : lines) {
            if (IsRegionHeader(line))
                CBreg->addItemText(RegionEntry(line));
        }
    }
    CBreg->setSorted(true);
    CBreg->setCurrentIndex(CBreg->count() > 0 ? 0 : -1);

    // The saved region, read back from the item's end as the save writes it.
    for (int i = 0; i < CBreg->count(); ++i) {
        if (RegionEntryCode(CBreg->itemText(i)) == savedRegion) {
            CBreg->setCurrentIndex(i);
            break;
        }
    }
}

std::string TfmConf::BrowseFolder(const std::string &StartText)
{
    const std::string C = CurrentDirectory();
    platform::OpenDialogSetup setup;
    setup.filters = {QStringLiteral("Выполняемые (*.EXE)"), QStringLiteral("Dbase (*.DBF *.DBT *.MDX)"),
                     QStringLiteral("TST (*.TST)"), QStringLiteral("REZ (*.REZ)")};
    setup.selectedFilter = 1;
    setup.fileName = QStringLiteral("Default");
    setup.startFolder = platform::PathToDisplay(DirectoryPart(StartText));
    const auto confirmed = platform::RunOpenDialog(setup);

    // The current directory is the same afterwards as before.
    const bool restored = ::chdir(C.c_str()) == 0;
    if (!confirmed)
        return StartText;
    if (!restored)
        throw FileError("I/O error: cannot return to " + C);
    std::string D = platform::PathFromUser(*confirmed);
    if (D.empty() || D.back() != kPathDelimiter)
        D += kPathDelimiter;
    return D;
}

void TfmConf::BosnClick(QObject *)
{
    const std::string r = BrowseFolder(directoryField());
    showDirectory(r);
    CBserverChange(Bosn);
}

void TfmConf::BtestClick(QObject *)
{
    // Shown before the test runs: a network directory can be slow to answer.
    Ltest->setAutoText(QStringLiteral("Проверка соединения..."));
    repaint();

    // The field as shown, untrimmed, with no delimiter added.
    const std::string p = directoryField() + kClassifierFileName;
    Ltest->setAutoText(IsRegularFile(ResolvePath(p)) ? QStringLiteral("Соединение установлено.")
                                                     : QStringLiteral("Ошибка соединения !!!"));
}

void TfmConf::showDirectory(const std::string &directory)
{
    m_directory = directory;
    Edirsp->setText(platform::PathToDisplay(directory));
}

std::string TfmConf::directoryField() const
{
    // The kept bytes while the field still shows them; what it holds once changed otherwise.
    if (Edirsp->text() == platform::PathToDisplay(m_directory))
        return m_directory;
    return platform::PathFromUser(Edirsp->text());
}

void TfmConf::CBserverChange(QObject *)
{
    Ltest->setAutoText(QString());
}

void TfmConf::BzapClick(QObject *)
{
    // Both keys, every time, in one replacement of the file: a failure writes neither
    // and stops the save here.
    m_fmMain.ReferenceDir = textutil::TrimText(directoryField());
    const std::string code = RegionEntryCode(CBreg->selectedText());
    m_fmMain.SettingsAccessor.writeAll({{"PATH", "SP", m_fmMain.ReferenceDir}, {"SAVE", "REGION", code}});

    // The lookup window reloads while the dialog is still open.
    m_fmMain.FormActivate(Bzap);
    accept();
}

void TfmConf::BexitClick(QObject *)
{
    reject();
}
