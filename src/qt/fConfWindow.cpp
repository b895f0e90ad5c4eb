// The settings dialog in Qt: its controls at their places and their events wired to the
// handlers.
#include "forms/fConf.h"

#include "forms/fMain.h"
#include "forms/placement.h"
#include "ui/dialogs.h"
#include "ui/layout.h"
#include "ui/pictures.h"

using ui::Place;
using ui::PictureButton;

namespace {

// Client area for the dialog's outer size with a usual frame.
constexpr QSize kClientSize(514, 197);

} // namespace

TfmConf::TfmConf(TfmMain &fmMain)
    : ui::Dialog(fmMain)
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

    createControls();
    wireEvents();

    // Centred over the lookup window, never off the top or left edge.
    const QRect main = fmMain.frameGeometry();
    const forms::Point at =
        forms::CentredOver({main.left(), main.top(), main.width(), main.height()}, forms::kConfOuterSize);
    move(at.x, at.y);
}

void TfmConf::createControls()
{
    // Created in tab order, which is the focus chain. Enter presses the focused button.
    Bzap = PictureButton(this, "Bzap", QStringLiteral("Записать"), ui::PenPicture(), {336, 155, 85, 25}, true);
    Bexit = PictureButton(this, "Bexit", QStringLiteral("Выход"), ui::DoorPicture(), {425, 155, 76, 25}, true);
    Btest = PictureButton(this, "Btest", QStringLiteral("Проверить соединение"), ui::TestPicture(),
                          {12, 156, 153, 25}, false);
    for (QPushButton *button : {Bzap, Bexit, Btest})
        button->setAutoDefault(false);
    Edirsp = Place<ui::Edit>(this, "Edirsp", {128, 16, 349, 21});
    Edirsp->setReadOnly(true);
    CBreg = Place<ui::ComboBox>(this, "CBreg", {128, 51, 261, 21});
    CBreg->setMaxVisibleItems(16);

    Label1 = Place<QLabel>(this, "Label1", {12, 20, 112, 13});
    Label1->setText(QStringLiteral("Путь к справочникам:"));
    Bosn = Place<QToolButton>(this, "Bosn", {480, 16, 23, 22});
    Bosn->setIcon(ui::FolderPicture());
    Bosn->setFocusPolicy(Qt::NoFocus);
    Label2 = Place<QLabel>(this, "Label2", {87, 55, 39, 13});
    Label2->setText(QStringLiteral("Регион:"));
    Ltest = Place<ui::AutoSizeLabel>(this, "Ltest", {172, 160, 4, 4});
    QFont bold = Ltest->font();
    bold.setBold(true);
    Ltest->setFont(bold);
    Bzap->setFocus();

    // Names for assistive technology where no caption says what a control is; the labels
    // lead to their fields.
    Edirsp->setAccessibleName(QStringLiteral("Путь к справочникам"));
    CBreg->setAccessibleName(QStringLiteral("Регион"));
    Bosn->setAccessibleName(QStringLiteral("Выбрать путь к справочникам"));
    // The button takes no focus: the key that does its work is told with it and with the
    // dialog.
    Bosn->setToolTip(QStringLiteral("Обзор (F4)"));
    Bosn->setAccessibleDescription(QStringLiteral("Обзор (F4)"));
    setAccessibleDescription(QStringLiteral("Обзор: F4"));
    Label1->setBuddy(Edirsp);
    Label2->setBuddy(CBreg);
}

void TfmConf::wireEvents()
{
    using ui::RunHandler;
    onKeyDown = [this](ui::Key &key) { RunHandler([this, &key] { FormKeyDown(this, key); }); };
    connect(Bosn, &QToolButton::clicked, this, [this] { RunHandler([this] { BosnClick(Bosn); }); });
    connect(Btest, &QPushButton::clicked, this, [this] { RunHandler([this] { BtestClick(Btest); }); });
    connect(Bzap, &QPushButton::clicked, this, [this] { RunHandler([this] { BzapClick(Bzap); }); });
    connect(Bexit, &QPushButton::clicked, this, [this] { RunHandler([this] { BexitClick(Bexit); }); });
    ui::OnFocusOut(Edirsp, [this] { RunHandler([this] { CBserverChange(Edirsp); }); });
}
