// The entry list: the rebuild and the controls that narrow or order it.
#include "fMain.h"

#include "datafiles/classifierentries.h"
#include "textutil/textutil.h"

using namespace datafiles;
using namespace textutil;

void TfmMain::BrunClick(ui::Object *)
{
    ShownLines = Lines();
    LB->clear();

    // What narrows the list: the filter text, the region and the district in force.
    const std::string filterText = TrimText(UpperCyr(EP->userText()));
    CurrentRegion = RegionEntryCode(CBreg->selectedText());
    DistrictFilter = DistrictEntryCode(CBray->selectedText());

    const bool filtering = !filterText.empty() && CBfil->isChecked();
    ShownLines = SelectLines(ClassifierLines, CurrentRegion, filtering ? filterText : std::string(), DistrictFilter);

    // Code order on whole lines, or name order through name-then-code keys.
    const ui::Collator &collator = ui::Collator::user();
    if (CBsort->isChecked()) {
        collator.sort(ShownLines);
    } else {
        WorkList = Lines();
        WorkList.reserve(ShownLines.size(), ShownLines.size() * 54);
        for (const std::string_view line : ShownLines)
            WorkList.appendBuilt([line](LineBuffer &out) { AppendNameOrderKey(out, line); });
        collator.sort(WorkList);
        ShownLines = Lines();
        ShownLines.reserve(WorkList.size(), WorkList.size() * 54);
        for (const std::string_view key : WorkList)
            ShownLines.appendBuilt([key](LineBuffer &out) { AppendLineFromNameKey(out, key); });
    }

    // The rows, and a scroll extent as wide as the widest row.
    Lines rows;
    rows.reserve(ShownLines.size(), ShownLines.size() * 56);
    int widest = 0;
    for (const std::string_view line : ShownLines) {
        rows.appendBuilt([line](LineBuffer &out) { AppendDisplayRow(out, line); });
        const int width = LB->textWidth(rows.back());
        if (width > widest)
            widest = width;
    }
    LB->setRows(std::move(rows));
    LB->setHorizontalExtent(widest + 2);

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
