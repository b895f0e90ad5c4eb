// The lookup window: lists the entries of a region, narrows, orders and searches them,
// and hands the chosen one back through the result file.
//
// This header and the handlers beside it are the same for every toolkit. The controls and
// the window base come from the toolkit's "ui" layer (src/qt/ui or src/win32/ui) through
// the seam (seam.h), built from the window's table in layout.h.
#pragma once

#include "datafiles/classifierentries.h"
#include "datafiles/classifierfile.h"
#include "datafiles/classifierparts.h"
#include "datafiles/resultfile.h"
#include "datafiles/settingsfile.h"
#include "datafiles/startcache.h"
#include "seam.h"

#include <cstdint>
#include <optional>
#include <string>

class TfmConf;

using RunOutcome = datafiles::RunOutcome;

// Where a choice or a cancel goes: the result file in the current directory, or kept in
// WorkList for the program to print once the window has closed.
enum class ResultDestination { File, Kept };

using datafiles::ListQuery;

// A list in name order: its lines as shown, and their name-order keys, which the rebuild
// leaves in WorkList.
struct NameOrderedList
{
    datafiles::Lines shown;
    datafiles::Lines keys;
};

// The lines of lines that query selects, in the user's name order.
NameOrderedList OrderByName(const datafiles::Lines &lines, const ListQuery &query);
// The list shown for name-order keys: each line rebuilt from its key.
datafiles::Lines LinesFromNameKeys(const datafiles::Lines &keys);

class TfmMain : public ui::Form
{
public:
    // parameter1: the first command-line parameter as Windows-1251 bytes (may be empty).
    explicit TfmMain(std::string parameter1 = {});
    ~TfmMain() override;

    // Controls, named as in the layout table.
    ui::Label *Label1;
    ui::ComboBox *CBreg;
    ui::ClickLabel *Label2;
    ui::ComboBox *CBray;
    ui::Button *Button1;
    ui::ListBox *LB;
    ui::Edit *EP;
    ui::Button *Bp;
    ui::Button *Bpp;
    ui::CheckBox *CBfil;
    ui::CheckBox *CBsort;
    ui::AutoSizeLabel *Linf;
    ui::ToolButton *Bconf;
    ui::Button *Brun;
    ui::Button *BitBtn2;
    ui::Button *Bexit;

    // State shared with the settings dialog.
    std::string StartDir;
    datafiles::IniFile SettingsAccessor;
    std::string ReferenceDir;
    std::string CurrentRegion;
    std::string DistrictFilter;
    datafiles::Lines ClassifierLines;
    datafiles::Lines ShownLines;
    datafiles::Lines WorkList;
    std::int32_t SearchNext = 0;
    std::string ResultDistrictName;
    TfmConf *fmConf = nullptr;

    // Event handlers; each takes the object that raised the event.
    void FormActivate(ui::Object *Sender);
    void FormKeyDown(ui::Object *Sender, ui::Key &Key);
    void BconfClick(ui::Object *Sender);
    void LBClick(ui::Object *Sender);
    void BrunClick(ui::Object *Sender);
    void CBfilClick(ui::Object *Sender);
    void Button1Click(ui::Object *Sender);
    void CBsortClick(ui::Object *Sender);
    void BpClick(ui::Object *Sender);
    void BppClick(ui::Object *Sender);
    void EPKeyPress(ui::Object *Sender, char &Key);
    void BexitClick(ui::Object *Sender);
    void LBKeyPress(ui::Object *Sender, char &Key);

    void setResultDestination(ResultDestination destination) { m_resultDestination = destination; }
    // How the run ended; with the result kept, WorkList holds its three lines.
    RunOutcome outcome() const { return m_outcome; }

protected:
    void activate() override;
    void activated() override;

private:
    // The handlers' names for the controls the toolkit built, and the events wired to the
    // handlers (fMainControls.cpp).
    void createControls();
    void wireEvents();
    // Runs an event's handler as RunHandler does, unless the window waits for its lines.
    template<typename Handler>
    void handle(Handler &&handler);

    // The first row from `from` on that holds text as search matches it; -1 when none.
    int FirstMatchingRow(int from, std::string_view text) const;
    // The boxes filled with entries, and the first list, from keptKeys when the rebuild asks
    // for keptQuery. Kept entries (keptQuery given) are in the boxes' order already, as
    // ShownBoxEntries gave them to the start that kept them.
    void ShowStart(ui::Object *Sender, const datafiles::BoxEntries &entries, std::optional<ListQuery> keptQuery,
                   datafiles::Lines keptKeys);
    // The activation's settings: the settings file of the start directory, made when missing,
    // bound to SettingsAccessor, and ReferenceDir and CurrentRegion read from it.
    void ReadSettings();
    // The first activation's way with a kept start of the classifier at path: shown at once,
    // the file read by activated() (which makes them anew when the file holds another text).
    void ShowKeptStartBeforeReading(ui::Object *Sender, const std::string &path, const datafiles::StartCache &cache,
                                    datafiles::KeptStart kept);
    // The boxes and the first list kept in cache for the next start, as made from the
    // classifier at path: by activated() on the first activation, at once otherwise.
    void KeepStart(const datafiles::StartCache &cache, const std::string &path);
    // The boxes' items as they hold them, in collation order.
    datafiles::BoxEntries ShownBoxEntries() const;
    // The bytes that keep the boxes and the first list for the next start, with the parts of
    // the file at path they need when PlanParts can tell them (ClassifierLines read whole from
    // it while it had the identity fileIdentity); nothing unless the list is in name order
    // and small enough to keep, nor without parts when onlyWithParts.
    std::optional<std::string> KeptStartBytes(const std::string &path, const std::string &fileIdentity,
                                              bool onlyWithParts = false) const;
    // Hands WorkList back as the result file fileName, or keeps it, and records the outcome.
    void HandBack(const char *fileName, RunOutcome outcome);

    std::string m_parameter1;
    // The first list as an earlier start left it, for the first rebuild of this activation
    // if it asks for the same.
    std::optional<ListQuery> m_preparedQuery;
    NameOrderedList m_preparedList;
    // Set while the toolkit's first activation runs, which it follows with activated(): the
    // classifier may then be read after its kept start is on screen.
    bool m_readAfterShowing = false;
    // The classifier still to be read then (until activated() has read it), the text its
    // kept start was made from, the region asked for, where the start is kept (with the
    // classifier's identity), and the parts of the file the kept start names.
    struct PendingRead
    {
        std::string path;
        std::string text;
        std::string region;
        datafiles::StartCache cache;
        std::optional<datafiles::FileParts> parts;
    };
    std::optional<PendingRead> m_pendingRead;
    // What the first activation made to keep for the next start, written by activated()
    // once the window shows it, and where.
    struct PendingStore
    {
        datafiles::StartCache cache;
        std::string bytes;
    };
    std::optional<PendingStore> m_pendingStore;
    // Whether the window still waits for that read: the handlers then do nothing, whatever
    // reaches them past the toolkit's holding back of input (an assistive technology's
    // action, say), since they would meet no lines.
    bool waitsForLines() const { return m_pendingRead.has_value(); }
    // What the last rebuild selected, when it put the list in name order (WorkList then holds
    // the lines' name-order keys).
    std::optional<ListQuery> m_nameOrderQuery;
    ResultDestination m_resultDestination = ResultDestination::File;
    RunOutcome m_outcome = RunOutcome::None;
};
