// The queue of next answers, one for the program: always empty unless a test fills it.
#include "toolkit/nextanswers.h"

#include <deque>
#include <utility>
#include <vector>

namespace ui {

namespace {

struct NextAnswers
{
    int boxes = 0;
    std::vector<AnsweredBox> answeredBoxes;
    std::deque<std::optional<textutil::PathBytes>> openDialogs;
    std::vector<OpenDialogSetup> answeredOpenDialogs;
};

NextAnswers &Next()
{
    static NextAnswers next;
    return next;
}

} // namespace

bool AnswerBox(BoxKind kind, textutil::Utf8View text)
{
    NextAnswers &next = Next();
    if (next.boxes == 0)
        return false;
    --next.boxes;
    next.answeredBoxes.push_back({kind, textutil::Utf8Text(text)});
    return true;
}

bool TakeOpenDialogAnswer(const OpenDialogSetup &setup, std::optional<textutil::PathBytes> &answer)
{
    NextAnswers &next = Next();
    if (next.openDialogs.empty())
        return false;
    answer = std::move(next.openDialogs.front());
    next.openDialogs.pop_front();
    next.answeredOpenDialogs.push_back(setup);
    return true;
}

void SetNextBoxAnswer()
{
    ++Next().boxes;
}

std::vector<AnsweredBox> TakeAnsweredBoxes()
{
    return std::exchange(Next().answeredBoxes, {});
}

void SetNextOpenDialogAnswer(std::optional<textutil::PathBytes> folder)
{
    Next().openDialogs.push_back(std::move(folder));
}

std::vector<OpenDialogSetup> TakeAnsweredOpenDialogs()
{
    return std::exchange(Next().answeredOpenDialogs, {});
}

int ClearNextAnswers()
{
    NextAnswers &next = Next();
    const int unused = next.boxes + int(next.openDialogs.size());
    next = {};
    return unused;
}

} // namespace ui
