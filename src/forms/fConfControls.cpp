// The settings dialog's controls, as its layout table gives them, and their events wired
// to the handlers.
#include "fConf.h"

#include "fMain.h"

using ui::RunHandler;

TfmConf::TfmConf(TfmMain &fmMain)
    : ui::Dialog(fmMain, forms::layout::kConfWindow)
    , m_fmMain(fmMain)
{
    createControls();
    wireEvents();

    // Centred over the lookup window, never off the top or left edge.
    move(forms::CentredOver(fmMain.frameRect(), forms::kConfOuterSize));
}

void TfmConf::createControls()
{
    Label1 = control<ui::Label>("Label1");
    Bosn = control<ui::ToolButton>("Bosn");
    Label2 = control<ui::Label>("Label2");
    Bzap = control<ui::Button>("Bzap");
    Bexit = control<ui::Button>("Bexit");
    Btest = control<ui::Button>("Btest");
    Edirsp = control<ui::Edit>("Edirsp");
    Ltest = control<ui::AutoSizeLabel>("Ltest");
    CBreg = control<ui::ComboBox>("CBreg");
    Bzap->setFocus();
}

void TfmConf::wireEvents()
{
    onKeyDown = [this](ui::Key &key) { RunHandler([this, &key] { FormKeyDown(this, key); }); };
    Bosn->onClick = [this] { RunHandler([this] { BosnClick(Bosn); }); };
    Btest->onClick = [this] { RunHandler([this] { BtestClick(Btest); }); };
    Bzap->onClick = [this] { RunHandler([this] { BzapClick(Bzap); }); };
    Bexit->onClick = [this] { RunHandler([this] { BexitClick(Bexit); }); };
    Edirsp->onFocusOut = [this] { RunHandler([this] { CBserverChange(Edirsp); }); };
}
