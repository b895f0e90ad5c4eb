// The lookup window's controls, as its layout table gives them, and their events wired to
// the handlers.
#include "fMain.h"

#include "fConf.h"

#include <initializer_list>

using ui::RunHandler;

TfmMain::TfmMain(std::string parameter1)
    : ui::Form(forms::layout::kMainWindow)
    , m_parameter1(std::move(parameter1))
{
    createControls();
    wireEvents();
}

TfmMain::~TfmMain() = default;

void TfmMain::createControls()
{
    Label1 = control<ui::Label>("Label1");
    CBreg = control<ui::ComboBox>("CBreg");
    Label2 = control<ui::ClickLabel>("Label2");
    CBray = control<ui::ComboBox>("CBray");
    Button1 = control<ui::Button>("Button1");
    LB = control<ui::ListBox>("LB");
    EP = control<ui::Edit>("EP");
    Bp = control<ui::Button>("Bp");
    Bpp = control<ui::Button>("Bpp");
    CBfil = control<ui::CheckBox>("CBfil");
    CBsort = control<ui::CheckBox>("CBsort");
    Linf = control<ui::AutoSizeLabel>("Linf");
    Bconf = control<ui::ToolButton>("Bconf");
    Brun = control<ui::Button>("Brun");
    BitBtn2 = control<ui::Button>("BitBtn2");
    Bexit = control<ui::Button>("Bexit");

    // At first show the focus goes to the first control in tab order that can take it.
    for (ui::Object *first : std::initializer_list<ui::Object *> {Brun, Bexit, LB}) {
        if (!first->isHidden() && first->isEnabled()) {
            first->setFocus();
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
