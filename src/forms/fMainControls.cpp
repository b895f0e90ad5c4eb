// The lookup window's controls, as its layout table gives them, their events wired to the
// handlers, and the handlers of the window's keys, of Bconf and of a click in LB.
#include "fMain.h"

#include "fConf.h"

#include <initializer_list>
#include <memory>
#include <utility>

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

template<typename Handler>
void TfmMain::handle(Handler &&handler)
{
    if (!waitsForLines())
        RunHandler(std::forward<Handler>(handler));
}

void TfmMain::wireEvents()
{
    onKeyDown = [this](ui::Key &key) { handle([this, &key] { FormKeyDown(this, key); }); };
    Bconf->onClick = [this] { handle([this] { BconfClick(Bconf); }); };
    Label2->onClick = [this] { handle([this] { BconfClick(Label2); }); };
    LB->onClick = [this] { handle([this] { LBClick(LB); }); };
    LB->onDoubleClick = [this] { handle([this] { BexitClick(LB); }); };
    LB->onKeyPress = [this](char &key) { handle([this, &key] { LBKeyPress(LB, key); }); };
    Bexit->onClick = [this] { handle([this] { BexitClick(Bexit); }); };
    BitBtn2->onClick = [this] { handle([this] { BexitClick(BitBtn2); }); };
    Brun->onClick = [this] { handle([this] { BrunClick(Brun); }); };
    CBreg->onChange = [this] { handle([this] { BrunClick(CBreg); }); };
    CBray->onChange = [this] { handle([this] { BrunClick(CBray); }); };
    Button1->onClick = [this] { handle([this] { Button1Click(Button1); }); };
    CBfil->onClick = [this] { handle([this] { CBfilClick(CBfil); }); };
    CBsort->onClick = [this] { handle([this] { CBsortClick(CBsort); }); };
    EP->onKeyPress = [this](char &key) { handle([this, &key] { EPKeyPress(EP, key); }); };
    Bp->onClick = [this] { handle([this] { BpClick(Bp); }); };
    Bpp->onClick = [this] { handle([this] { BppClick(Bpp); }); };
}

void TfmMain::FormKeyDown(ui::Object *Sender, ui::Key &Key)
{
    // F2 opens the settings, as Bconf and "Район:" do, from whatever control has the
    // focus: the keyboard's way to a button that takes none. One dialog at a time.
    if (Key != ui::Key::F2)
        return;
    Key = ui::Key::None;
    if (!fmConf)
        BconfClick(Sender);
}

void TfmMain::BconfClick(ui::Object *)
{
    // A new dialog for every opening, destroyed however it closes.
    auto dialog = std::make_unique<TfmConf>(*this);
    fmConf = dialog.get();
    struct Release
    {
        TfmConf *&reference;
        ~Release() { reference = nullptr; }
    } release {fmConf};
    dialog->exec();
}

void TfmMain::LBClick(ui::Object *)
{
}
