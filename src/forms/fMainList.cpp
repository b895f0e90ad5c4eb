// The entry list: the rebuild and the controls that narrow or order it.
#include "fMain.h"

#include "datafiles/classifierentries.h"
#include "textutil/textutil.h"

using namespace datafiles;
using namespace textutil;

NameOrderedList OrderByName(const Lines &lines, const ListQuery &query)
{
    const Lines selected = SelectLines(lines, query.region, query.filter, query.district);
    NameOrderedList ordered;
    ordered.keys.reserve(selected.runCount(), selected.runCount() * 54);
    selected.forEachRun([&ordered](std::string_view line, size_t count) {
        ordered.keys.appendBuilt([line](LineBuffer &out) { AppendNameOrderKey(out, line); }, count);
    });
    ui::Collator::user().sort(ordered.keys);
    ordered.shown = LinesFromNameKeys(ordered.keys);
    return ordered;
}

Lines LinesFromNameKeys(const Lines &keys)
{
    Lines lines;
    lines.reserve(keys.runCount(), keys.runCount() * 54);
    keys.forEachRun([&lines](std::string_view key, size_t count) {
        lines.appendBuilt([key](LineBuffer &out) { AppendLineFromNameKey(out, key); }, count);
    });
    return lines;
}

void TfmMain::BrunClick(ui::Object *)
{
    ShownLines = Lines();
    LB->clear();

    // What narrows the list: the filter text, the region and the district in force.
    const std::string filterText = TrimText(FoldForMatch(EP->userText().view()));
    CurrentRegion = RegionEntryCode(CBreg->selectedText().view());
    DistrictFilter = DistrictEntryCode(CBray->selectedText().view());

    const bool filtering = !filterText.empty() && CBfil->isChecked();
    const ListQuery query {CurrentRegion, filtering ? filterText : std::string(), DistrictFilter};

    // Code order on whole lines, or name order through name-then-code keys, which the
    // activation may have had prepared already.
    if (CBsort->isChecked()) {
        ShownLines = SelectLines(ClassifierLines, query.region, query.filter, query.district);
        ui::Collator::user().sort(ShownLines);
        m_nameOrderQuery.reset();
    } else {
        NameOrderedList ordered = m_preparedQuery == query ? std::move(m_preparedList)
                                                           : OrderByName(ClassifierLines, query);
        ShownLines = std::move(ordered.shown);
        WorkList = std::move(ordered.keys);
        m_nameOrderQuery = query;
    }
    m_preparedQuery.reset();
    m_preparedList = NameOrderedList();

    // The rows, and a scroll extent as wide as the widest row; equal rows in a row are
    // made and measured once.
    Lines rows;
    rows.reserve(ShownLines.runCount(), ShownLines.runCount() * 56);
    int widest = 0;
    ShownLines.forEachRun([&](std::string_view line, size_t count) {
        rows.appendBuilt([line](LineBuffer &out) { AppendDisplayRow(out, line); }, count);
        const int width = LB->textWidth(Cp1251View(rows.back()));
        if (width > widest)
            widest = width;
    });
    // The extent first, while the list is empty: over 11,000 rows, Wine's list box took
    // 7-10 ms to take a new extent, over none about 1.
    LB->setHorizontalExtent(widest + 2);
    LB->setRows(std::move(rows));

    // The first row selected, and the list ready for the keyboard.
    LB->setItemIndex(0);
    LB->setFocus();
    LBClick(LB);
}

void TfmMain::CBfilClick(ui::Object *)
{
    if (!EP->isEmpty()) {
        BrunClick(CBfil);
        return;
    }
    // The filter cannot be on without a text: the box springs back.
    CBfil->setChecked(false);
}

void TfmMain::Button1Click(ui::Object *)
{
    if (CBray->selectedText().empty())
        return;
    CBray->setCurrentIndex(-1);
    BrunClick(Button1);
}

void TfmMain::CBsortClick(ui::Object *)
{
    BrunClick(CBsort);
}
