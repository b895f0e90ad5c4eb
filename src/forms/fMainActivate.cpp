// The activation sequence: settings, classifier, the two boxes, then the rebuild.
#include "fMain.h"

#include "datafiles/cachefile.h"
#include "datafiles/classifierentries.h"
#include "datafiles/classifierparts.h"
#include "datafiles/filenames.h"
#include "datafiles/shippedclassifier.h"
#include "fConf.h"
#include "toolkit.h"

#include <cstdint>
#include <cstdio>
#include <memory>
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

// ---- What a start keeps for the next: the boxes and the first list
//
// They follow from the classifier's text, the region asked for and the collation alone, so
// a start with the same three takes them from a cache file in the user's cache directory
// instead of making them anew. The file's identity line names the classifier file as the
// file system knows it, the region in hexadecimal (any bytes may come from the command line)
// and the collation as the collator describes it; the kept start itself names the text it
// was made from, by its size and hash. A start that reads the file first takes it only for
// that very text; the first activation shows it before the read and makes it anew after
// the read if the text is another (activated). It also names the parts of the file that
// hold the lines the window uses, which the first activation reads in place of the whole
// file when it can prove the file unchanged (LoadNeededLines).

constexpr std::string_view kStartCacheMagic = "ter_pick first list 4\n";
// The largest file read back or written: the keys of a large region of a large classifier
// take a few megabytes.
constexpr std::uint64_t kMaxStartCacheSize = std::uint64_t(64) << 20;

struct KeptStart
{
    std::string text;
    BoxEntries entries;
    ListQuery query;
    Lines keys;
    std::optional<FileParts> parts;
};

std::string Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += kDigits[static_cast<unsigned char>(c) >> 4];
        out += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Callers that share a classifier often ask for regions of their own: each classifier path
// has a few files, one for the regions whose hash falls to it, so that they seldom push each
// other out, and the files stay few whatever regions are asked for.
constexpr unsigned kStartCacheSlots = 16;

std::optional<CacheFile> StartCache(const std::string &classifierPath, std::string_view region)
{
    const std::string dir = UserCacheDirectory();
    if (dir.empty())
        return std::nullopt;
    char name[40];
    std::snprintf(name, sizeof name, "start-%016llx-%02x.bin", static_cast<unsigned long long>(Fnv1a(classifierPath)),
                  static_cast<unsigned>(Fnv1a(region) % kStartCacheSlots));
    return CacheFile(JoinPath(dir, name), kStartCacheMagic, kMaxStartCacheSize);
}

// Empty where the file system or the collation cannot say what they are: nothing is kept
// then.
std::string StartIdentity(const std::string &file, std::string_view region)
{
    const std::string collation = file.empty() ? std::string() : ui::Collator::user().identity();
    if (collation.empty())
        return {};
    return "file=" + Hex(file) + ";region=" + Hex(region) + ";" + collation;
}

// The text of lines, by its size and hash.
std::string TextName(const Lines &lines)
{
    char text[48];
    std::snprintf(text, sizeof text, "%zu:%016llx", lines.text().size(),
                  static_cast<unsigned long long>(TextHash(lines.text())));
    return text;
}

// The file's bytes: numbers as four bytes, little-endian; each text as its length and its
// bytes; each list of texts as its count and its texts.
void PutNumber(std::string &out, size_t n)
{
    const char bytes[4] = {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                           static_cast<char>(n >> 24)};
    out.append(bytes, sizeof bytes);
}

void PutText(std::string &out, std::string_view text)
{
    PutNumber(out, text.size());
    out += text;
}

template <class Texts>
void PutTexts(std::string &out, const Texts &texts)
{
    PutNumber(out, texts.size());
    for (const std::string_view text : texts)
        PutText(out, text);
}

// The size of the boxes' items and the keys in the file, or more than a cache file may be
// as soon as they add up to that.
std::uint64_t KeptItemsSize(const BoxEntries &entries, const Lines &keys)
{
    std::uint64_t size = 0;
    for (const auto *items : {&entries.regions, &entries.districts}) {
        for (const std::string &item : *items)
            size += 4 + item.size();
    }
    for (size_t r = 0; r < keys.runCount() && size <= kMaxStartCacheSize; ++r)
        size += keys.runLength(r) * (4 + keys.run(r).size());
    return size;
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

// Whether the boxes' items and the keys fit in a cache file, with room for the rest.
bool FitsAStart(const BoxEntries &entries, const Lines &keys)
{
    return KeptItemsSize(entries, keys) + 256 <= kMaxStartCacheSize;
}

// The file's bytes; nothing when they would be larger than a cache file may be: they are
// then not put together at all (the keys of millions of empty lines would take gigabytes).
std::optional<std::string> StartBytes(const Lines &lines, const BoxEntries &entries, const ListQuery &query,
                                      const Lines &keys, const std::optional<FileParts> &parts)
{
    if (!FitsAStart(entries, keys))
        return std::nullopt;
    const std::uint64_t itemsSize = KeptItemsSize(entries, keys);
    std::string out;
    out.reserve(static_cast<size_t>(itemsSize) + 256 + query.region.size() + query.filter.size()
                + query.district.size());
    PutText(out, TextName(lines));
    PutTexts(out, entries.regions);
    PutTexts(out, entries.districts);
    PutText(out, query.region);
    PutText(out, query.filter);
    PutText(out, query.district);
    PutTexts(out, keys);
    // The parts, when there are any: their count, each one's offset and size, the hash.
    PutNumber(out, parts ? 1 : 0);
    if (parts) {
        PutNumber(out, parts->ranges.size());
        for (const ByteRange &range : parts->ranges) {
            PutNumber(out, static_cast<size_t>(range.offset));
            PutNumber(out, static_cast<size_t>(range.size));
        }
        PutNumber(out, static_cast<size_t>(parts->hash & 0xFFFFFFFFu));
        PutNumber(out, static_cast<size_t>(parts->hash >> 32));
    }
    return out;
}

// Reads the bytes back; any step that runs past their end fails the whole.
class StartReader
{
public:
    explicit StartReader(std::string_view bytes) : m_rest(bytes) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_ok && m_rest.empty(); }

    size_t number()
    {
        if (m_rest.size() < 4) {
            m_ok = false;
            return 0;
        }
        size_t n = 0;
        for (int i = 3; i >= 0; --i)
            n = (n << 8) | static_cast<unsigned char>(m_rest[static_cast<size_t>(i)]);
        m_rest.remove_prefix(4);
        return n;
    }

    std::string_view text()
    {
        const size_t n = number();
        if (!m_ok || n > m_rest.size()) {
            m_ok = false;
            return {};
        }
        const std::string_view text = m_rest.substr(0, n);
        m_rest.remove_prefix(n);
        return text;
    }

    // A count no larger than the texts left could hold, each taking four bytes at least.
    size_t count()
    {
        const size_t n = number();
        if (n > m_rest.size() / 4)
            m_ok = false;
        return m_ok ? n : 0;
    }

    // A box's items: a real classifier has about a hundred regions and districts of a region;
    // a file that says more is refused rather than filling the boxes with millions.
    std::vector<std::string> strings()
    {
        constexpr size_t kMaxItems = 1 << 16;
        const size_t n = count();
        if (n > kMaxItems)
            m_ok = false;
        std::vector<std::string> out(m_ok ? n : 0);
        for (std::string &s : out)
            s = text();
        return out;
    }

    Lines lines()
    {
        const size_t n = count();
        Lines out;
        out.reserve(n, m_rest.size());
        for (size_t i = 0; i < n && m_ok; ++i) {
            const std::string_view t = text();
            out.appendBuilt([t](LineBuffer &buffer) { buffer.append(t.data(), t.size()); });
        }
        return out;
    }

private:
    std::string_view m_rest;
    bool m_ok = true;
};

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
void StoreBesideTheWindows(const CacheFile &cache, const std::string &identity, const std::string &bytes)
{
    ui::RunBesideTheWindows([&] { cache.store(identity, bytes); });
}

std::optional<KeptStart> ReadKeptStart(const CacheFile &cache, const std::string &identity)
{
    const std::optional<std::string> bytes = cache.load(identity);
    if (!bytes)
        return std::nullopt;
    StartReader reader(*bytes);
    KeptStart kept;
    kept.text = reader.text();
    kept.entries.regions = reader.strings();
    kept.entries.districts = reader.strings();
    kept.query.region = reader.text();
    kept.query.filter = reader.text();
    kept.query.district = reader.text();
    kept.keys = reader.lines();
    if (reader.number() == 1) {
        FileParts parts;
        parts.ranges.resize(reader.count());
        for (ByteRange &range : parts.ranges) {
            range.offset = reader.number();
            range.size = reader.number();
        }
        parts.hash = reader.number();
        parts.hash |= std::uint64_t(reader.number()) << 32;
        kept.parts = std::move(parts);
    }
    if (!reader.atEnd())
        return std::nullopt;
    return kept;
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

    // The boxes and the first list as an earlier start made them from the same file, region
    // and collation, if one did.
    m_pendingRead.reset();
    m_pendingStore.reset();
    const std::optional<CacheFile> cache = StartCache(classifierPath, CurrentRegion);
    const std::string fileIdentity = cache ? FileIdentity(classifierPath) : std::string();
    const std::string identity = cache ? StartIdentity(fileIdentity, CurrentRegion) : std::string();
    std::optional<KeptStart> kept = identity.empty() ? std::nullopt : ReadKeptStart(*cache, identity);
    if (kept && m_readAfterShowing) {
        // Shown at once. The file is read once the window shows them, before any input is
        // handled, and they are made anew if it holds another text (activated).
        m_pendingRead = PendingRead {classifierPath, std::move(kept->text), CurrentRegion, *cache, identity,
                                     fileIdentity, std::move(kept->parts)};
        const ListQuery keptQuery = kept->query;
        ShowStart(Sender, kept->entries, std::move(kept->query), std::move(kept->keys));
        // A list the kept keys did not give needs the lines: made anew then, too.
        if (m_nameOrderQuery != keptQuery) {
            m_pendingRead->text.clear();
            m_pendingRead->parts.reset();
        }
        return;
    }

    try {
        ClassifierLines = LoadBesideTheWindow(*this, classifierPath);
    } catch (const ReadStopped &) {
        return; // the window was closed meanwhile: nothing more to show
    }
    if (kept && kept->text != TextName(ClassifierLines))
        kept.reset();
    if (kept) {
        ShowStart(Sender, kept->entries, std::move(kept->query), std::move(kept->keys));
        return;
    }
    // Regions from every header line, districts and towns of the region in force, in one
    // pass over the lines.
    const BoxEntries entries = RegionAndDistrictEntries(ClassifierLines, CurrentRegion);
    ShowStart(Sender, entries, std::nullopt, Lines());
    // Kept for the next start: written once the window shows the list, when the toolkit
    // follows this activation with activated(), at once otherwise.
    if (identity.empty())
        return;
    if (std::optional<std::string> bytes = KeptStartBytes(classifierPath, fileIdentity)) {
        if (m_readAfterShowing)
            m_pendingStore = PendingStore {*cache, identity, std::move(*bytes)};
        else
            cache->store(identity, *bytes);
    }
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
    CBreg->setCurrentIndex(RegionItemIndex(CBreg->count(), [this](int i) { return CBreg->itemText(i).bytes(); }, CurrentRegion));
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
        StoreBesideTheWindows(store.cache, store.identity, store.bytes);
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
            needed = LoadNeededLines(pending.path, pending.fileIdentity, pending.parts, progress);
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
        bytes = KeptStartBytes(pending.path, pending.fileIdentity, true);
    } else {
        // Another text under the same identity: the boxes and the list made anew from it, as
        // the activation makes them, and kept in place of the others.
        CurrentRegion = pending.region;
        ShownLines = Lines();
        WorkList = Lines();
        const BoxEntries entries = RegionAndDistrictEntries(ClassifierLines, CurrentRegion);
        ShowStart(this, entries, std::nullopt, Lines());
        bytes = KeptStartBytes(pending.path, pending.fileIdentity);
    }
    if (!bytes)
        return;
    // The lines are there: the input held during the read acts from now on, also while the
    // kept start is written, and is not taken for input that comes while the lines are read.
    const CacheFile cache = pending.cache;
    const std::string identity = pending.identity;
    m_pendingRead.reset();
    StoreBesideTheWindows(cache, identity, *bytes);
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
    // The first activation, which the toolkit follows with activated() once it is painted.
    m_readAfterShowing = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset {m_readAfterShowing};
    FormActivate(this);
}

void TfmMain::LBClick(ui::Object *)
{
}
