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
    std::deque<std::optional<std::string>> openDialogs;
    std::vector<OpenDialogSetup> answeredOpenDialogs;
};

NextAnswers &Next()
{
    static NextAnswers next;
    return next;
}

} // namespace

bool AnswerBox(BoxKind kind, std::string_view text)
{
    NextAnswers &next = Next();
    if (next.boxes == 0)
        return false;
    --next.boxes;
    next.answeredBoxes.push_back({kind, std::string(text)});
    return true;
}

bool TakeOpenDialogAnswer(const OpenDialogSetup &setup, std::optional<std::string> &answer)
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

void SetNextOpenDialogAnswer(std::optional<std::string> folder)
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
