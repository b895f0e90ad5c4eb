// The settings dialog in Win32: its controls at their places and their events wired to
// the handlers.
#include "forms/fConf.h"

#include "forms/fMain.h"
#include "forms/placement.h"
#include "ui/dialogs.h"
#include "ui/pictures.h"

using ui::RunHandler;

TfmConf::TfmConf(TfmMain &fmMain)
    : ui::Dialog(fmMain, "fmConf", 514, 197)
    , m_fmMain(fmMain)
{
    setTitle("Настройка");
    createControls();
    wireEvents();

    // Centred over the lookup window, never off the top or left edge.
    const RECT main = fmMain.frameRect();
    const forms::Point at = forms::CentredOver({main.left, main.top, main.right - main.left, main.bottom - main.top},
                                               forms::kConfOuterSize);
    move(at.x, at.y);
}

void TfmConf::createControls()
{
    // Created in tab order, which is the focus chain. Enter presses the focused button.
    Bzap = add<ui::Button>("Bzap", ui::Rect {336, 155, 85, 25}, "Записать");
    Bzap->setBold(true);
    Bzap->setPicture(ui::PenPicture());
    Bexit = add<ui::Button>("Bexit", ui::Rect {425, 155, 76, 25}, "Выход");
    Bexit->setBold(true);
    Bexit->setPicture(ui::DoorPicture());
    Btest = add<ui::Button>("Btest", ui::Rect {12, 156, 153, 25}, "Проверить соединение");
    Btest->setPicture(ui::TestPicture());
    Edirsp = add<ui::Edit>("Edirsp", ui::Rect {128, 16, 349, 21}, true);
    CBreg = add<ui::ComboBox>("CBreg", ui::Rect {128, 51, 261, 21}, 16);

    Label1 = add<ui::Label>("Label1", ui::Rect {12, 20, 112, 13}, "Путь к справочникам:");
    Bosn = add<ui::ToolButton>("Bosn", ui::Rect {480, 16, 23, 22}, "", false);
    Bosn->setPicture(ui::FolderPicture());
    Bosn->setToolTip("Обзор (F4)");
    Label2 = add<ui::Label>("Label2", ui::Rect {87, 55, 39, 13}, "Регион:");
    Ltest = add<ui::AutoSizeLabel>("Ltest", ui::Rect {172, 160, 4, 4});
    Ltest->setBold(true);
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
