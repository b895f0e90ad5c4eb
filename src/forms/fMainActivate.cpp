// The activation sequence: settings, classifier, the two boxes, then the rebuild.
#include "fMain.h"

#include "datafiles/classifierentries.h"
#include "datafiles/filenames.h"
#include "datafiles/shippedclassifier.h"
#include "fConf.h"
#include "toolkit.h"
#include "textutil/textutil.h"

#include <memory>

using namespace datafiles;
using textutil::SliceView;
using textutil::TrimView;

void TfmMain::FormActivate(ui::Object *Sender)
{
    // The settings file belongs to the current directory, found whatever its letter case.
    // The accessor is bound before the file is created, so that it names the file even
    // when creating it fails.
    StartDir = WithoutTrailingDelimiter(CurrentDirectory());
    const std::string settingsPath = ResolvePath(JoinPath(StartDir, kSettingsFileName));
    SettingsAccessor = IniFile(settingsPath);
    if (!IsRegularFile(settingsPath)) {
        // A start directory without a classifier of its own starts on the shipped one.
        std::string sp = StartDir;
        if (!IsRegularFile(ResolveFileName(StartDir, kClassifierFileName))) {
            if (const std::string shipped = ShippedClassifierDirectory(); !shipped.empty())
                sp = shipped;
        }
        SettingsAccessor.writeAll({{"PATH", "SP", sp}, {"SAVE", "REGION", ""}});
    }

    ReferenceDir = SettingsAccessor.read("PATH", "SP", StartDir);
    CurrentRegion = SettingsAccessor.read("SAVE", "REGION", "");
    if (!ReferenceDir.empty() && !IsPathDelimiter(ReferenceDir.back()))
        ReferenceDir += kPathDelimiter;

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

    LB->clear();
    CBreg->clear();
    CBray->clear();

    // Regions from every header line, districts and towns of the region in force.
    for (const std::string_view L : ClassifierLines) {
        if (IsRegionHeader(L))
            CBreg->addItemText(RegionEntry(L));
        if (CurrentRegion.empty())
            continue;
        // T is the trimmed line. Its end is trimmed only where that can change the first
        // two characters (a line of two characters or fewer once the end is gone), and
        // otherwise only for lines of the region, to keep the pass over the file cheap.
        std::string_view T = L;
        while (!T.empty() && static_cast<unsigned char>(T.front()) <= 32)
            T.remove_prefix(1);
        if (T.size() < 2 || static_cast<unsigned char>(T[1]) <= 32)
            T = TrimView(T);
        if (SliceView(T, 1, 2) != CurrentRegion)
            continue;
        T = TrimView(T);
        if (IsDistrictLine(T) || HasAreaSuffix(T))
            CBray->addItemText(DistrictEntry(T));
    }

    // From now on both boxes keep their items in collation order.
    CBreg->setSorted(true);
    CBray->setSorted(true);

    // The region in force, or the first region.
    CBreg->setCurrentIndex(CBreg->count() > 0 ? 0 : -1);
    for (int i = 0; i < CBreg->count(); ++i) {
        if (RegionEntryCode(CBreg->itemText(i)) == CurrentRegion) {
            CBreg->setCurrentIndex(i);
            break;
        }
    }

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
