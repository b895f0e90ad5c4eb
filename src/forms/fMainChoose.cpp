// Choosing and cancelling: the result file, then the window closes.
#include "fMain.h"

#include "datafiles/classifierentries.h"
#include "datafiles/resultfile.h"

using namespace datafiles;

void TfmMain::BexitClick(ui::Object *Sender)
{
    if (ui::NameOf(Sender) == "Bexit") {
        // Cancel: three empty lines, whatever is selected.
        WorkList = Lines {"", "", ""};
        HandBack(kResultFileNameCancel, RunOutcome::Cancelled);
        close();
        return;
    }

    // Choose; with no row selected there is nothing to hand back.
    if (LB->itemIndex() < 0) {
        close();
        return;
    }
    // The code and the name as the row shows them.
    WorkList = Lines();
    const std::string row(LB->row(LB->itemIndex()).bytes());
    const std::string code(RowCode(row));
    WorkList.push_back(code);
    WorkList.push_back(RowName(row));
    // The district comes from the classifier, not from the shown list.
    ResultDistrictName.clear();
    ResultDistrictName = FindDistrictName(ClassifierLines, code);
    WorkList.push_back(ResultDistrictName);
    HandBack(kResultFileName, RunOutcome::Chosen);
    close();
}

void TfmMain::HandBack(const char *fileName, RunOutcome outcome)
{
    if (m_resultDestination == ResultDestination::File)
        WriteResultFile(fileName, WorkList);
    m_outcome = outcome;
}

void TfmMain::LBKeyPress(ui::Object *Sender, char &Key)
{
    if (Key == '\r')
        BexitClick(Sender);
}
