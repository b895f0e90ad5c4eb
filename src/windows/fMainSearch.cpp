// Search: Find from the top, Continue after the last match.
#include "fMain.h"

#include "platform/codepage.h"
#include "platform/widgets.h"
#include "textutil/textutil.h"

#include <QLineEdit>
#include <QPushButton>

using namespace textutil;

bool TfmMain::RowMatches(int row, const std::string &upperText) const
{
    return FindText(upperText, UpperCyr(LB->row(row))) > 0;
}

void TfmMain::BpClick(QObject *)
{
    Linf->setAutoText(QString());
    if (EP->text().isEmpty())
        return;

    // The first matching row from the top.
    const std::string text = UpperCyr(platform::FromUser(EP->text()));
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

    Linf->setAutoText(QStringLiteral("Строка не найдена!"));
    Bpp->setEnabled(false);
}

void TfmMain::BppClick(QObject *)
{
    Linf->setAutoText(QString());

    // The next matching row from SearchNext on, never wrapping round.
    const std::string text = UpperCyr(platform::FromUser(EP->text()));
    const int N = LB->count();
    for (int i = SearchNext < 0 ? 0 : SearchNext; i < N; ++i) {
        if (RowMatches(i, text)) {
            LB->setItemIndex(i);
            LB->setFocus();
            SearchNext = i + 1;
            return;
        }
    }

    Linf->setAutoText(QStringLiteral("Достигнут конец списка!"));
    Bpp->setEnabled(false);
}

void TfmMain::EPKeyPress(QObject *Sender, char &Key)
{
    if (Key == '\r')
        BpClick(Sender);
}
