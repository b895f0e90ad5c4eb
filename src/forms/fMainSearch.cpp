// Search: Find from the top, Continue after the last match.
#include "fMain.h"

#include "textutil/textutil.h"

using namespace textutil;

bool TfmMain::RowMatches(int row, const std::string &upperText) const
{
    return FindText(upperText, UpperCyr(LB->row(row))) > 0;
}

void TfmMain::BpClick(ui::Object *)
{
    Linf->setAutoText({});
    if (EP->isEmpty())
        return;

    // The first matching row from the top.
    const std::string text = UpperCyr(EP->userText());
    const int N = LB->count();
    for (int i = 0; i < N; ++i) {
        if (RowMatches(i, text)) {
            LB->setItemIndex(i);
            LB->setFocus();
            Bpp->setEnabled(true);
            SearchNext = i + 1;
            return;
        }
    }

    Linf->reportStatus("Строка не найдена!");
    Bpp->setEnabled(false);
}

void TfmMain::BppClick(ui::Object *)
{
    Linf->setAutoText({});

    // The next matching row from SearchNext on, never wrapping round.
    const std::string text = UpperCyr(EP->userText());
    const int N = LB->count();
    for (int i = SearchNext < 0 ? 0 : SearchNext; i < N; ++i) {
        if (RowMatches(i, text)) {
            LB->setItemIndex(i);
            LB->setFocus();
            SearchNext = i + 1;
            return;
        }
    }

    Linf->reportStatus("Достигнут конец списка!");
    Bpp->setEnabled(false);
}

void TfmMain::EPKeyPress(ui::Object *Sender, char &Key)
{
    if (Key == '\r')
        BpClick(Sender);
}
