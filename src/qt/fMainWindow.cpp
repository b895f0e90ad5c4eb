// The lookup window in Qt: its controls at their places and their events wired to the
// handlers.
#include "forms/fMain.h"

#include "forms/fConf.h"
#include "ui/dialogs.h"
#include "ui/layout.h"
#include "ui/pictures.h"

using ui::PictureButton;
using ui::Place;

namespace {

// Client area for an outer size of 587 x 515 with a usual frame.
constexpr QSize kClientSize(579, 488);

} // namespace

TfmMain::TfmMain(std::string parameter1)
    : m_parameter1(std::move(parameter1))
{
    ui::InstallFontSubstitutes();
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Терпоиск"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    resize(kClientSize);
    createControls();
    wireEvents();
}

TfmMain::~TfmMain() = default;

void TfmMain::createControls()
{
    // Created in tab order, which is the focus chain; labels and Bconf take no focus.
    Brun =
        PictureButton(this, "Brun", QStringLiteral("Обновить"), ui::RefreshPicture(), {46, 450, 27, 25}, true);
    Brun->hide();
    Bexit = PictureButton(this, "Bexit", QStringLiteral("Выход"), ui::DoorPicture(), {478, 446, 86, 25}, true);
    LB = Place<ui::ListBox>(this, "LB", {12, 108, 549, 297});
    LB->setFont(QFont(QStringLiteral("Courier New"), 9));
    EP = Place<ui::Edit>(this, "EP", {13, 415, 121, 21});
    Bp = Place<QPushButton>(this, "Bp", {143, 416, 75, 21});
    Bp->setText(QStringLiteral("Найти"));
    Bpp = Place<QPushButton>(this, "Bpp", {225, 416, 75, 21});
    Bpp->setText(QStringLiteral("Продолжить"));
    Bpp->setEnabled(false);
    CBfil = Place<QCheckBox>(this, "CBfil", {316, 416, 61, 17});
    CBfil->setText(QStringLiteral("фильтр"));
    BitBtn2 =
        PictureButton(this, "BitBtn2", QStringLiteral("Выбрать"), ui::CheckPicture(), {370, 446, 91, 25}, true);
    CBreg = Place<ui::ComboBox>(this, "CBreg", {64, 6, 205, 22});
    CBreg->setEnabled(false);
    CBray = Place<ui::ComboBox>(this, "CBray", {64, 44, 281, 22});
    Button1 = Place<QPushButton>(this, "Button1", {348, 44, 21, 22});
    Button1->setText(QStringLiteral("X"));
    CBsort = Place<QCheckBox>(this, "CBsort", {436, 416, 125, 17});
    CBsort->setText(QStringLiteral("сортировка по коду"));

    Label1 = Place<QLabel>(this, "Label1", {19, 10, 39, 13});
    Label1->setText(QStringLiteral("Регион:"));
    Label2 = Place<ui::ClickLabel>(this, "Label2", {27, 46, 34, 13});
    Label2->setText(QStringLiteral("Район:"));
    Linf = Place<ui::AutoSizeLabel>(this, "Linf", {153, 445, 5, 13});
    QFont bold = Linf->font();
    bold.setBold(true);
    Linf->setFont(bold);
    // Red through the palette: a style sheet would give the label a style of its own. The
    // label's text takes the role that contrasts with the window's button-coloured
    // background, so that is the role made red.
    QPalette red = Linf->palette();
    red.setColor(Linf->foregroundRole(), Qt::red);
    Linf->setPalette(red);
    Bconf = Place<QToolButton>(this, "Bconf", {18, 450, 23, 25});
    Bconf->setIcon(ui::ToolsPicture());
    Bconf->setToolTip(QStringLiteral("Настройка (F2)"));
    Bconf->setFocusPolicy(Qt::NoFocus);
    Bconf->setAutoRaise(true);

    // Names for assistive technology where no caption says what a control is; the labels
    // lead to their boxes.
    LB->setAccessibleName(QStringLiteral("Список объектов"));
    EP->setAccessibleName(QStringLiteral("Текст для поиска"));
    CBreg->setAccessibleName(QStringLiteral("Регион"));
    CBray->setAccessibleName(QStringLiteral("Район"));
    Button1->setAccessibleName(QStringLiteral("Очистить район"));
    Bconf->setAccessibleName(QStringLiteral("Настройка"));
    // The button takes no focus: the key that does its work is told with it and with the
    // window.
    Bconf->setAccessibleDescription(QStringLiteral("Настройка (F2)"));
    setAccessibleDescription(QStringLiteral("Настройка: F2"));
    Label1->setBuddy(CBreg);
    Label2->setBuddy(CBray);

    // Enter presses the focused button, as on the platform; none is a default button.
    for (QPushButton *button : {Button1, Bp, Bpp, Brun, BitBtn2, Bexit})
        button->setAutoDefault(true);

    // At first show the focus goes to the first control in tab order that can take it.
    for (QWidget *control : std::initializer_list<QWidget *> {Brun, Bexit, LB}) {
        if (!control->isHidden() && control->isEnabled()) {
            control->setFocus();
            break;
        }
    }
}

void TfmMain::wireEvents()
{
    using ui::RunHandler;
    onKeyDown = [this](ui::Key &key) { RunHandler([this, &key] { FormKeyDown(this, key); }); };
    connect(Bconf, &QToolButton::clicked, this, [this] { RunHandler([this] { BconfClick(Bconf); }); });
    connect(Label2, &ui::ClickLabel::clicked, this, [this] { RunHandler([this] { BconfClick(Label2); }); });
    connect(LB, &QListView::clicked, this, [this] { RunHandler([this] { LBClick(LB); }); });
    ui::OnDoubleClick(LB, [this] { RunHandler([this] { BexitClick(LB); }); });
    ui::OnKeyPress(LB, [this](char &key) { RunHandler([this, &key] { LBKeyPress(LB, key); }); });
    connect(Bexit, &QPushButton::clicked, this, [this] { RunHandler([this] { BexitClick(Bexit); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { RunHandler([this] { BexitClick(BitBtn2); }); });
    connect(Brun, &QPushButton::clicked, this, [this] { RunHandler([this] { BrunClick(Brun); }); });
    connect(CBreg, &QComboBox::activated, this, [this] { RunHandler([this] { BrunClick(CBreg); }); });
    connect(CBray, &QComboBox::activated, this, [this] { RunHandler([this] { BrunClick(CBray); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { RunHandler([this] { Button1Click(Button1); }); });
    connect(CBfil, &QCheckBox::toggled, this, [this] { RunHandler([this] { CBfilClick(CBfil); }); });
    connect(CBsort, &QCheckBox::toggled, this, [this] { RunHandler([this] { CBsortClick(CBsort); }); });
    ui::OnKeyPress(EP, [this](char &key) { RunHandler([this, &key] { EPKeyPress(EP, key); }); });
    connect(Bp, &QPushButton::clicked, this, [this] { RunHandler([this] { BpClick(Bp); }); });
    connect(Bpp, &QPushButton::clicked, this, [this] { RunHandler([this] { BppClick(Bpp); }); });
}
