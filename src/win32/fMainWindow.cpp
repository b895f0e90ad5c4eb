// The lookup window in Win32: its controls at their places and their events wired to the
// handlers.
#include "forms/fMain.h"

#include "forms/fConf.h"
#include "ui/dialogs.h"
#include "ui/pictures.h"

using ui::RunHandler;

TfmMain::TfmMain(std::string parameter1)
    : ui::Form("fmMain", 579, 488)
    , m_parameter1(std::move(parameter1))
{
    setTitle("Терпоиск");
    createControls();
    wireEvents();
}

TfmMain::~TfmMain() = default;

void TfmMain::createControls()
{
    // Created in tab order, which is the focus chain; labels and Bconf take no focus.
    Brun = add<ui::Button>("Brun", ui::Rect {46, 450, 27, 25}, "Обновить");
    Brun->setBold(true);
    Brun->setPicture(ui::RefreshPicture());
    Brun->hide();
    Bexit = add<ui::Button>("Bexit", ui::Rect {478, 446, 86, 25}, "Выход");
    Bexit->setBold(true);
    Bexit->setPicture(ui::DoorPicture());
    LB = add<ui::ListBox>("LB", ui::Rect {12, 108, 549, 297});
    LB->setFont(L"Courier New", 9);
    EP = add<ui::Edit>("EP", ui::Rect {13, 415, 121, 21});
    Bp = add<ui::Button>("Bp", ui::Rect {143, 416, 75, 21}, "Найти");
    Bpp = add<ui::Button>("Bpp", ui::Rect {225, 416, 75, 21}, "Продолжить");
    Bpp->setEnabled(false);
    CBfil = add<ui::CheckBox>("CBfil", ui::Rect {316, 416, 61, 17}, "фильтр");
    BitBtn2 = add<ui::Button>("BitBtn2", ui::Rect {370, 446, 91, 25}, "Выбрать");
    BitBtn2->setBold(true);
    BitBtn2->setPicture(ui::CheckPicture());
    CBreg = add<ui::ComboBox>("CBreg", ui::Rect {64, 6, 205, 22});
    CBreg->setEnabled(false);
    CBray = add<ui::ComboBox>("CBray", ui::Rect {64, 44, 281, 22}, 16);
    Button1 = add<ui::Button>("Button1", ui::Rect {348, 44, 21, 22}, "X");
    CBsort = add<ui::CheckBox>("CBsort", ui::Rect {436, 416, 125, 17}, "сортировка по коду");

    Label1 = add<ui::Label>("Label1", ui::Rect {19, 10, 39, 13}, "Регион:");
    Label2 = add<ui::ClickLabel>("Label2", ui::Rect {27, 46, 34, 13}, "Район:");
    Linf = add<ui::AutoSizeLabel>("Linf", ui::Rect {153, 445, 5, 13});
    Linf->setBold(true);
    Linf->textColor = RGB(255, 0, 0);
    Bconf = add<ui::ToolButton>("Bconf", ui::Rect {18, 450, 23, 25}, "", false);
    Bconf->setPicture(ui::ToolsPicture());
    Bconf->setToolTip("Настройка (F2)");

    // At first show the focus goes to the first control in tab order that can take it.
    for (ui::Object *control : std::initializer_list<ui::Object *> {Brun, Bexit, LB}) {
        if (!control->isHidden() && control->isEnabled()) {
            control->setFocus();
            break;
        }
    }
}

void TfmMain::wireEvents()
{
    onKeyDown = [this](ui::Key &key) { RunHandler([this, &key] { FormKeyDown(this, key); }); };
    Bconf->onClick = [this] { RunHandler([this] { BconfClick(Bconf); }); };
    Label2->onClick = [this] { RunHandler([this] { BconfClick(Label2); }); };
    LB->onClick = [this] { RunHandler([this] { LBClick(LB); }); };
    LB->onDoubleClick = [this] { RunHandler([this] { BexitClick(LB); }); };
    LB->onKeyPress = [this](char &key) { RunHandler([this, &key] { LBKeyPress(LB, key); }); };
    Bexit->onClick = [this] { RunHandler([this] { BexitClick(Bexit); }); };
    BitBtn2->onClick = [this] { RunHandler([this] { BexitClick(BitBtn2); }); };
    Brun->onClick = [this] { RunHandler([this] { BrunClick(Brun); }); };
    CBreg->onChange = [this] { RunHandler([this] { BrunClick(CBreg); }); };
    CBray->onChange = [this] { RunHandler([this] { BrunClick(CBray); }); };
    Button1->onClick = [this] { RunHandler([this] { Button1Click(Button1); }); };
    CBfil->onClick = [this] { RunHandler([this] { CBfilClick(CBfil); }); };
    CBsort->onClick = [this] { RunHandler([this] { CBsortClick(CBsort); }); };
    EP->onKeyPress = [this](char &key) { RunHandler([this, &key] { EPKeyPress(EP, key); }); };
    Bp->onClick = [this] { RunHandler([this] { BpClick(Bp); }); };
    Bpp->onClick = [this] { RunHandler([this] { BppClick(Bpp); }); };
}
