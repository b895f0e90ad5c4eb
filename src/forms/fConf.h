// The settings dialog: the classifier's directory and the saved region.
//
// Shared by every toolkit, as the lookup window is; the controls come from the toolkit's
// "ui" layer through the seam (seam.h), built from the dialog's table in layout.h.
#pragma once

#include "seam.h"

#include <string>

class TfmMain;

class TfmConf : public ui::Dialog
{
public:
    // The dialog reads and replaces the lookup window's settings state.
    explicit TfmConf(TfmMain &fmMain);

    ui::Label *Label1;
    ui::ToolButton *Bosn;
    ui::Label *Label2;
    ui::Button *Bzap;
    ui::Button *Bexit;
    ui::Button *Btest;
    ui::Edit *Edirsp;
    ui::AutoSizeLabel *Ltest;
    ui::ComboBox *CBreg;

    void FormActivate(ui::Object *Sender);
    void FormKeyDown(ui::Object *Sender, ui::Key &Key);
    void BosnClick(ui::Object *Sender);
    void BtestClick(ui::Object *Sender);
    void CBserverChange(ui::Object *Sender);
    void BzapClick(ui::Object *Sender);
    void BexitClick(ui::Object *Sender);

    // The folder the user confirms in the file dialog, with a trailing delimiter,
    // or StartText unchanged when the user cancels.
    static textutil::PathBytes BrowseFolder(const textutil::PathBytes &StartText);

protected:
    void activate() override;

private:
    // The handlers' names for the controls the toolkit built, and the events wired to the
    // handlers (fConfControls.cpp).
    void createControls();
    void wireEvents();

    TfmMain &m_fmMain;
};
