// The settings dialog's handlers.
#include "fConf.h"

#include "datafiles/classifierentries.h"
#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "fMain.h"
#include "textutil/textutil.h"
#include "toolkit/toolkit.h"

using namespace datafiles;

void TfmConf::activate()
{
    FormActivate(this);
}

void TfmConf::FormActivate(ui::Object *)
{
    // The delimiter is added to the shared value itself.
    std::string &ReferenceDir = m_fmMain.ReferenceDir;
    ReferenceDir = WithTrailingDelimiter(ReferenceDir);
    Edirsp->setPath(textutil::PathView(ReferenceDir));

    const std::string savedRegion = m_fmMain.SettingsAccessor.read(kSavedRegionSetting, "");
    const std::string classifierPath = ResolvePath(ReferenceDir + kClassifierFileName);
    if (!IsRegularFile(classifierPath)) {
        ui::InfoMessage("Укажите и сохраните путь к справочникам (okato.spr) !!!");
        return;
    }

    // The dialog's own copy of the lines, released once the region items are made.
    for (const std::string &item : RegionEntries(LoadClassifier(classifierPath)))
        CBreg->addItemText(textutil::Cp1251View(item));
    CBreg->setSorted(true);

    // The saved region, read back from the item's end as the save writes it, or the first.
    CBreg->setCurrentIndex(RegionItemIndex(
        CBreg->count(), [this](int i) { return CBreg->itemText(i).bytes(); }, savedRegion));
}

void TfmConf::FormKeyDown(ui::Object *, ui::Key &Key)
{
    // F4 browses, as Bosn does, which takes no focus. F2, which opened the dialog, means
    // nothing here.
    if (Key != ui::Key::F4)
        return;
    Key = ui::Key::None;
    BosnClick(Bosn);
}

textutil::PathBytes TfmConf::BrowseFolder(const textutil::PathBytes &StartText)
{
    const std::string C = CurrentDirectory();
    ui::OpenDialogSetup setup;
    setup.filters = {"Выполняемые (*.EXE)", "Dbase (*.DBF *.DBT *.MDX)", "TST (*.TST)", "REZ (*.REZ)"};
    setup.selectedFilter = 1;
    setup.fileName = "Default";
    setup.startFolder = textutil::PathBytes(DirectoryPart(StartText.bytes()));
    const auto confirmed = ui::RunOpenDialog(setup);

    // The current directory is the same afterwards as before.
    const bool restored = ChangeDirectory(C);
    if (!confirmed)
        return StartText;
    if (!restored)
        throw FileError("I/O error: cannot return to " + C);
    std::string D = std::move(*confirmed).bytes();
    if (D.empty() || !IsPathDelimiter(D.back()))
        D += kPathDelimiter;
    return textutil::PathBytes(std::move(D));
}

void TfmConf::BosnClick(ui::Object *)
{
    const textutil::PathBytes r = BrowseFolder(Edirsp->path());
    Edirsp->setPath(r);
    CBserverChange(Bosn);
}

void TfmConf::BtestClick(ui::Object *)
{
    // Shown before the test runs: a network directory can be slow to answer. Only the
    // outcome is spoken: a screen reader reads a label when it gets to it, by then the
    // outcome, and would read that twice.
    Ltest->setAutoText("Проверка соединения...");
    repaint();

    // The field as shown, untrimmed, with no delimiter added.
    const std::string p = Edirsp->path().bytes() + kClassifierFileName;
    Ltest->reportStatus(IsRegularFile(ResolvePath(p)) ? textutil::Utf8View("Соединение установлено.")
                                                      : textutil::Utf8View("Ошибка соединения !!!"));
}

void TfmConf::CBserverChange(ui::Object *)
{
    Ltest->setAutoText({});
}

void TfmConf::BzapClick(ui::Object *)
{
    // Both keys, every time, in one replacement of the file: a failure writes neither
    // and stops the save here.
    m_fmMain.ReferenceDir = textutil::TrimText(Edirsp->path().view());
    const std::string code = RegionEntryCode(CBreg->selectedText().view());
    m_fmMain.SettingsAccessor.writeAll(
        {kReferenceDirSetting.with(m_fmMain.ReferenceDir), kSavedRegionSetting.with(code)});

    // The lookup window reloads while the dialog is still open.
    m_fmMain.FormActivate(Bzap);
    accept();
}

void TfmConf::BexitClick(ui::Object *)
{
    reject();
}
