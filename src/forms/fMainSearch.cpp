// Search: Find from the top, Continue after the last match.
#include "fMain.h"

#include "textutil/textutil.h"

using namespace textutil;

int TfmMain::FirstMatchingRow(int from, std::string_view text) const
{
    MatchFinder finder(text);
    const int N = LB->count();
    for (int i = from < 0 ? 0 : from; i < N; ++i) {
        if (finder.foundIn(LB->row(i).bytes()))
            return i;
    }
    return -1;
}

void TfmMain::BpClick(ui::Object *)
{
    Linf->setAutoText({});
    if (EP->isEmpty())
        return;

    // The first matching row from the top.
    if (const int i = FirstMatchingRow(0, EP->userText().view()); i >= 0) {
        LB->setItemIndex(i);
        LB->setFocus();
        Bpp->setEnabled(true);
        SearchNext = i + 1;
        return;
    }

    Linf->reportStatus("Строка не найдена!");
    Bpp->setEnabled(false);
}

void TfmMain::BppClick(ui::Object *)
{
    Linf->setAutoText({});

    // The next matching row from SearchNext on, never wrapping round.
    if (const int i = FirstMatchingRow(SearchNext, EP->userText().view()); i >= 0) {
        LB->setItemIndex(i);
        LB->setFocus();
        SearchNext = i + 1;
        return;
    }

    Linf->reportStatus("Достигнут конец списка!");
    Bpp->setEnabled(false);
}

void TfmMain::EPKeyPress(ui::Object *Sender, char &Key)
{
    if (Key == '\r')
        BpClick(Sender);
}
