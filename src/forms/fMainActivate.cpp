// The activation sequence: settings, classifier, the two boxes, then the rebuild.
#include "fMain.h"

#include "datafiles/classifierentries.h"
#include "datafiles/filenames.h"
#include "datafiles/shippedclassifier.h"
#include "fConf.h"
#include "toolkit.h"

#include <memory>
#include <string>
#include <vector>

using namespace datafiles;

namespace {

// The classifier's directory a new settings file names: the start directory, unless it
// holds no classifier of its own and one is shipped with the program.
std::string NewReferenceDir(const std::string &startDir)
{
    if (IsRegularFile(ResolveFileName(startDir, kClassifierFileName)))
        return startDir;
    const std::string shipped = ShippedClassifierDirectory();
    return shipped.empty() ? startDir : shipped;
}

// The box emptied and filled with items, then kept in collation order from now on.
void Refill(ui::ComboBox &box, const std::vector<std::string> &items)
{
    box.clear();
    for (const std::string &item : items)
        box.addItemText(item);
    box.setSorted(true);
}

} // namespace

void TfmMain::FormActivate(ui::Object *Sender)
{
    // The settings file of the current directory, found whatever its letter case; the accessor
    // is bound before the file is created, so that it names the file even when that fails.
    StartDir = WithoutTrailingDelimiter(CurrentDirectory());
    const std::string settingsPath = ResolvePath(JoinPath(StartDir, kSettingsFileName));
    SettingsAccessor = IniFile(settingsPath);
    if (!IsRegularFile(settingsPath))
        SettingsAccessor.writeAll({kReferenceDirSetting.with(NewReferenceDir(StartDir)), kSavedRegionSetting.with("")});
    ReferenceDir = WithTrailingDelimiter(SettingsAccessor.read(kReferenceDirSetting, StartDir));
    CurrentRegion = SettingsAccessor.read(kSavedRegionSetting, "");

    // Each run starts from new, empty lists.
    ClassifierLines = Lines();
    ShownLines = Lines();
    WorkList = Lines();

    const std::string classifierPath = ResolvePath(ReferenceDir + kClassifierFileName);
    if (!IsRegularFile(classifierPath)) {
        ui::InfoMessage("Укажите в настройке путь к справочникам !!!");
        return;
    }

    // The command-line region wins over the saved one.
    if (!m_parameter1.empty())
        CurrentRegion = m_parameter1;
    ClassifierLines = LoadClassifier(classifierPath);

    // Regions from every header line, districts and towns of the region in force, in one
    // pass over the lines; the region in force is selected, or the first region.
    LB->clear();
    const BoxEntries entries = RegionAndDistrictEntries(ClassifierLines, CurrentRegion);
    Refill(*CBreg, entries.regions);
    Refill(*CBray, entries.districts);
    CBreg->setCurrentIndex(RegionItemIndex(CBreg->count(), [this](int i) { return CBreg->itemText(i); }, CurrentRegion));

    BrunClick(Sender);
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

void TfmMain::activate()
{
    FormActivate(this);
}

void TfmMain::LBClick(ui::Object *)
{
}
