// The activation sequence: settings, classifier, the two boxes, then the rebuild.
#include "fMain.h"

#include "datafiles/classifierentries.h"
#include "datafiles/filenames.h"
#include "fConf.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "textutil/textutil.h"

#include <memory>

using namespace datafiles;
using textutil::SliceView;
using textutil::TrimView;

void TfmMain::FormActivate(QObject *Sender)
{
    // 1-2. The settings file belongs to the current directory.
    const std::string settingsName = kSettingsFileName;
    StartDir = CurrentDirectory();
    if (!StartDir.empty() && StartDir.back() == kPathDelimiter)
        StartDir.pop_back();
    const std::string settingsPath = ResolvePath(StartDir + kPathDelimiter + settingsName);

    // 3-4. Created on the first start. The accessor is bound first, so that it names the
    // settings file even when creating it fails.
    SettingsAccessor = IniFile(settingsPath);
    if (!IsRegularFile(settingsPath))
        SettingsAccessor.writeAll({{"PATH", "SP", StartDir}, {"SAVE", "REGION", ""}});

    // 5-6.
    ReferenceDir = SettingsAccessor.read("PATH", "SP", StartDir);
    CurrentRegion = SettingsAccessor.read("SAVE", "REGION", "");
    if (!ReferenceDir.empty() && ReferenceDir.back() != kPathDelimiter)
        ReferenceDir += kPathDelimiter;

    // 7.
    ClassifierLines = Lines();
    ShownLines = Lines();
    WorkList = Lines();

    // 8.
    const std::string classifierPath = ResolvePath(ReferenceDir + kClassifierFileName);
    if (!IsRegularFile(classifierPath)) {
        platform::InfoMessage(QStringLiteral("Укажите в настройке путь к справочникам !!!"));
        return;
    }

    // 9. The command-line region wins over the saved one.
    if (!m_parameter1.empty())
        CurrentRegion = m_parameter1;

    // 10.
    ClassifierLines = LoadClassifier(classifierPath);

    // 11.
    LB->clear();
    CBreg->clear();
    CBray->clear();

    // 12. Regions from every header line, districts and towns of the region in force.
    for (const std::string &L : ClassifierLines) {
        if (IsRegionHeader(L))
            CBreg->addItemText(RegionEntry(L));
        if (CurrentRegion.empty())
            continue;
        // T is the trimmed line; its end is trimmed only for lines of the region.
        std::string_view T = L;
        while (!T.empty() && static_cast<unsigned char>(T.front()) <= 32)
            T.remove_prefix(1);
        if (SliceView(T, 1, 2) != CurrentRegion)
            continue;
        T = TrimView(T);
        if (IsDistrictLine(T) || HasAreaSuffix(T))
            CBray->addItemText(DistrictEntry(T));
    }

    // 13.
    CBreg->setSorted(true);
    CBray->setSorted(true);

    // 14-15. The region in force, or the first region.
    CBreg->setCurrentIndex(CBreg->count() > 0 ? 0 : -1);
    for (int i = 0; i < CBreg->count(); ++i) {
        if (RegionEntryCode(CBreg->itemText(i)) == CurrentRegion) {
            CBreg->setCurrentIndex(i);
            break;
        }
    }

    // 16.
    BrunClick(Sender);
}

void TfmMain::BconfClick(QObject *)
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
