// The activation sequence: settings, classifier, the two boxes, then the rebuild.
#include "fMain.h"

#include "datafiles/cachefile.h"
#include "datafiles/classifierentries.h"
#include "datafiles/classifierparts.h"
#include "datafiles/filenames.h"
#include "datafiles/shippedclassifier.h"
#include "datafiles/startcache.h"
#include "toolkit/toolkit.h"

#include <optional>
#include <string>
#include <string_view>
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

// The box emptied, kept in collation order from now on, and filled with items: each goes
// straight to its place, after the items it collates equal to (the order a stable sort of
// items gives), and is inserted once.
void Refill(ui::ComboBox &box, const std::vector<std::string> &items)
{
    box.clear();
    box.setSorted(true);
    for (const std::string &item : items)
        box.addItemText(textutil::Cp1251View(item));
}

// The same with items in collation order already, as the boxes of an earlier start of the
// same collation held them: they are not compared again (which spares making the collator
// before the window is complete).
void RefillInOrder(ui::ComboBox &box, const std::vector<std::string> &items)
{
    box.clear();
    box.setSorted(true);
    std::vector<textutil::Cp1251View> texts;
    texts.reserve(items.size());
    for (const std::string &item : items)
        texts.emplace_back(item);
    box.addItemsInOrder(texts);
}

// The boxes' items as they hold them, in collation order.
std::vector<std::string> BoxItems(const ui::ComboBox &box)
{
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(box.count()));
    for (int i = 0; i < box.count(); ++i)
        items.push_back(box.itemText(i).bytes());
    return items;
}

// Where the start of the classifier at path for region is kept, when the user's cache
// directory, the file system and the collation can say what they are; the collator is not
// asked for a file the file system cannot name.
std::optional<StartCache> LocateStartCache(const std::string &path, std::string_view region)
{
    const std::string dir = UserCacheDirectory();
    if (dir.empty())
        return std::nullopt;
    const std::string fileIdentity = FileIdentity(path);
    const std::string collation = fileIdentity.empty() ? std::string() : ui::Collator::user().identity();
    return StartCache::Locate(dir, path, fileIdentity, region, collation);
}

// The classifier read while the window stays a window, showing where the list will be how far
// the read has come. Raises ReadStopped when the window is closed meanwhile.
Lines LoadBesideTheWindow(ui::Form &window, const std::string &path)
{
    Lines lines;
    ui::RunShowingProgress(window, forms::FindControl(forms::layout::kMainWindow, "LB")->place,
                           [&](const ui::WorkProgress &progress) { lines = LoadClassifier(path, progress); });
    return lines;
}

// Written on a thread where the toolkit has one, so that the windows go on being painted.
void StoreBesideTheWindows(const StartCache &cache, const std::string &bytes)
{
    ui::RunBesideTheWindows([&] { cache.replace(bytes); });
}

} // namespace

void TfmMain::FormActivate(ui::Object *Sender)
{
    ReadSettings();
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

    // The boxes and the first list as an earlier start made them from the same file, region
    // and collation, if one did: on the first activation shown before the file is read.
    m_pendingRead.reset();
    m_pendingStore.reset();
    const std::optional<StartCache> cache = LocateStartCache(classifierPath, CurrentRegion);
    std::optional<KeptStart> kept = cache ? cache->read() : std::nullopt;
    if (kept && m_readAfterShowing)
        return ShowKeptStartBeforeReading(Sender, classifierPath, *cache, std::move(*kept));

    try {
        ClassifierLines = LoadBesideTheWindow(*this, classifierPath);
    } catch (const ReadStopped &) {
        return; // the window was closed meanwhile: nothing more to show
    }
    if (kept && kept->text == TextName(ClassifierLines))
        return ShowStart(Sender, kept->entries, std::move(kept->query), std::move(kept->keys));
    // Regions from every header line, districts and towns of the region in force: one pass.
    ShowStart(Sender, RegionAndDistrictEntries(ClassifierLines, CurrentRegion), std::nullopt, Lines());
    if (cache)
        KeepStart(*cache, classifierPath);
}

void TfmMain::ReadSettings()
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
}

void TfmMain::ShowKeptStartBeforeReading(ui::Object *Sender, const std::string &path, const StartCache &cache,
                                         KeptStart kept)
{
    // Shown at once. The file is read once the window shows them, before any input is
    // handled, and they are made anew if it holds another text (activated).
    m_pendingRead = PendingRead {path, std::move(kept.text), CurrentRegion, cache, std::move(kept.parts)};
    const ListQuery keptQuery = kept.query;
    ShowStart(Sender, kept.entries, std::move(kept.query), std::move(kept.keys));
    // A list the kept keys did not give needs the lines: made anew then, too.
    if (m_nameOrderQuery != keptQuery) {
        m_pendingRead->text.clear();
        m_pendingRead->parts.reset();
    }
}

void TfmMain::KeepStart(const StartCache &cache, const std::string &path)
{
    // Kept for the next start: written once the window shows the list, when the toolkit
    // follows this activation with activated(), at once otherwise.
    std::optional<std::string> bytes = KeptStartBytes(path, cache.fileIdentity());
    if (!bytes)
        return;
    if (m_readAfterShowing)
        m_pendingStore = PendingStore {cache, std::move(*bytes)};
    else
        cache.replace(*bytes);
}

void TfmMain::ShowStart(ui::Object *Sender, const BoxEntries &entries, std::optional<ListQuery> keptQuery,
                        Lines keptKeys)
{
    // The region in force is selected, or the first region; then the list, in name order
    // from the kept keys when the rebuild asks for their query.
    LB->clear();
    const auto refill = keptQuery ? RefillInOrder : Refill;
    refill(*CBreg, entries.regions);
    refill(*CBray, entries.districts);
    CBreg->setCurrentIndex(RegionItemIndex(
        CBreg->count(), [this](int i) { return CBreg->itemText(i).bytes(); }, CurrentRegion));
    m_preparedQuery.reset();
    if (keptQuery) {
        Lines shown = LinesFromNameKeys(keptKeys);
        m_preparedList = {std::move(shown), std::move(keptKeys)};
        m_preparedQuery = std::move(keptQuery);
    }
    BrunClick(Sender);
}

void TfmMain::activated()
{
    if (m_pendingStore) {
        const PendingStore store = std::move(*m_pendingStore);
        m_pendingStore.reset();
        StoreBesideTheWindows(store.cache, store.bytes);
    }
    if (!m_pendingRead)
        return;
    // Pending, so that the handlers wait, until this ends however it ends.
    struct Done
    {
        std::optional<PendingRead> &read;
        ~Done() { read.reset(); }
    } done {m_pendingRead};
    const PendingRead &pending = *m_pendingRead;
    std::string text;
    NeededLines needed;
    try {
        // Only the parts of the file the window uses, when the file is provably the one the
        // kept start was made from; otherwise all of it, and its text is checked. No progress
        // over the kept list, which is there to be read, but the window can still be closed.
        ui::RunShowingProgress(*this, forms::Rect {0, 0, 0, 0}, [&](const ui::WorkProgress &progress) {
            needed = LoadNeededLines(pending.path, pending.cache.fileIdentity(), pending.parts, progress);
            if (needed.whole)
                text = TextName(needed.lines);
        });
        ClassifierLines = std::move(needed.lines);
    } catch (const ReadStopped &) {
        return; // the window was closed meanwhile
    } catch (...) {
        // As a start that could not read the file: nothing to choose from, and the error said.
        CurrentRegion = pending.region;
        ShownLines = Lines();
        WorkList = Lines();
        m_nameOrderQuery.reset();
        LB->clear();
        CBreg->clear();
        CBray->clear();
        throw;
    }
    if (!needed.whole)
        return;
    std::optional<std::string> bytes;
    if (text == pending.text) {
        // Kept without its parts (the file was written just before it was read): kept again
        // with them once they can be told.
        if (pending.parts)
            return;
        bytes = KeptStartBytes(pending.path, pending.cache.fileIdentity(), true);
    } else {
        // Another text under the same identity: the boxes and the list made anew from it, as
        // the activation makes them, and kept in place of the others.
        CurrentRegion = pending.region;
        ShownLines = Lines();
        WorkList = Lines();
        const BoxEntries entries = RegionAndDistrictEntries(ClassifierLines, CurrentRegion);
        ShowStart(this, entries, std::nullopt, Lines());
        bytes = KeptStartBytes(pending.path, pending.cache.fileIdentity());
    }
    if (!bytes)
        return;
    // The lines are there: the input held during the read acts from now on, also while the
    // kept start is written, and is not taken for input that comes while the lines are read.
    const StartCache cache = pending.cache;
    m_pendingRead.reset();
    StoreBesideTheWindows(cache, *bytes);
}

BoxEntries TfmMain::ShownBoxEntries() const
{
    return {BoxItems(*CBreg), BoxItems(*CBray)};
}

std::optional<std::string> TfmMain::KeptStartBytes(const std::string &path, const std::string &fileIdentity,
                                                   bool onlyWithParts) const
{
    // Parts only for what can be kept: the keys of millions of lines cannot.
    if (!m_nameOrderQuery)
        return std::nullopt;
    const BoxEntries entries = ShownBoxEntries();
    if (!FitsAStart(entries, WorkList))
        return std::nullopt;
    const std::optional<FileParts> parts = PlanParts(path, fileIdentity, ClassifierLines, m_nameOrderQuery->region);
    if (onlyWithParts && !parts)
        return std::nullopt;
    return StartBytes(ClassifierLines, entries, *m_nameOrderQuery, WorkList, parts);
}

void TfmMain::activate()
{
    // The first activation, which the toolkit follows with activated() once it is painted.
    m_readAfterShowing = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset {m_readAfterShowing};
    FormActivate(this);
}
