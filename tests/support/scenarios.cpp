#include "scenarios.h"

#include "classifier.h"
#include "tempdir.h"

#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "forms/fConf.h"
#include "forms/fMain.h"
#include "toolkit/toolkit.h"

namespace scenarios {

namespace {

std::string Shown(const std::vector<std::string> &texts)
{
    std::string shown = "{";
    for (const std::string &text : texts)
        shown += (shown.size() > 1 ? ", \"" : "\"") + text + "\"";
    return shown + "}";
}

// The root of the file system path is on: "/", or its drive's "C:\".
std::string RootOf(const std::string &path)
{
    size_t end = 0;
    while (end < path.size() && !datafiles::IsPathDelimiter(path[end]))
        ++end;
    return path.substr(0, end + 1);
}

std::vector<std::string> Classifier()
{
    return testsupport::Classifier({"46000000000000", "46202000000000", "45000000000000"});
}

} // namespace

void Expect(Driver &driver, bool ok, const std::string &what, const std::source_location &where)
{
    if (!ok)
        driver.fail(what, where);
}

void ExpectEqual(Driver &driver, long long actual, long long expected, const std::string &what,
                 const std::source_location &where)
{
    if (actual != expected)
        driver.fail(what + ": " + std::to_string(actual) + ", expected " + std::to_string(expected), where);
}

void ExpectEqual(Driver &driver, const std::string &actual, const std::string &expected, const std::string &what,
                 const std::source_location &where)
{
    if (actual != expected)
        driver.fail(what + ": \"" + actual + "\", expected \"" + expected + "\"", where);
}

void ExpectEqual(Driver &driver, const std::vector<std::string> &actual, const std::vector<std::string> &expected,
                 const std::string &what, const std::source_location &where)
{
    if (actual != expected)
        driver.fail(what + ": " + Shown(actual) + ", expected " + Shown(expected), where);
}

std::vector<std::string> AnsweredBoxes()
{
    std::vector<std::string> boxes;
    for (const ui::AnsweredBox &box : ui::TakeAnsweredBoxes())
        boxes.push_back((box.kind == ui::BoxKind::Info ? "Info|" : "Error|") + box.text.bytes());
    return boxes;
}

// The dialog's filters as plain strings, to compare and show.
std::vector<std::string> FilterBytes(const std::vector<textutil::Utf8Text> &filters)
{
    std::vector<std::string> bytes;
    for (const textutil::Utf8Text &filter : filters)
        bytes.push_back(filter.bytes());
    return bytes;
}

void BrowseWithBosnAndF4ConfirmedAndCancelled(Driver &driver)
{
    TfmMain &window = driver.start(Classifier());
    const std::string dir = driver.startDirectory(), spr = datafiles::JoinPath(dir, "spr");
    Expect(driver, testsupport::MakeDirectory(spr), "made " + spr);
    const std::string cwd = datafiles::CurrentDirectory();
    ExpectEqual(driver, AnsweredBoxes(), {}, "boxes at the start");

    struct Case
    {
        const char *name;
        bool byKey;              // F4 on the focused Bzap, or a click on Bosn
        std::string startFolder; // the field's folder part
        std::optional<std::string> answer;
        std::string expected;
    };
    const std::string root = RootOf(dir);
    const Case cases[] = {
        {"Bosn, confirmed", false, dir, spr, datafiles::WithTrailingDelimiter(spr)},
        {"Bosn, cancelled", false, spr, std::nullopt, datafiles::WithTrailingDelimiter(spr)},
        {"F4, confirmed", true, spr, dir, datafiles::WithTrailingDelimiter(dir)},
        {"F4, cancelled", true, dir, std::nullopt, datafiles::WithTrailingDelimiter(dir)},
        {"Bosn, confirmed at the root", false, dir, root, root},
    };
    std::vector<Step> steps;
    for (const Case &c : cases) {
        steps.push_back([&](TfmConf &dialog) {
            dialog.Ltest->setAutoText("x");
            ui::SetNextOpenDialogAnswer(c.answer ? std::optional(textutil::PathBytes(*c.answer)) : std::nullopt);
            if (c.byKey)
                driver.pressF4(dialog.Bzap);
            else
                driver.click(dialog.Bosn);
        });
        steps.push_back([&](TfmConf &dialog) {
            const std::string name = std::string(c.name) + ": ";
            ExpectEqual(driver, dialog.Edirsp->path().bytes(), c.expected, name + "Edirsp's path");
            ExpectEqual(driver, driver.textOf(dialog.Edirsp), c.expected, name + "Edirsp's text");
            ExpectEqual(driver, driver.textOf(dialog.Ltest), "", name + "Ltest");
            ExpectEqual(driver, datafiles::CurrentDirectory(), cwd, name + "the current directory");
            // The handler's set-up reached the dialog.
            const std::vector<ui::OpenDialogSetup> setups = ui::TakeAnsweredOpenDialogs();
            ExpectEqual(driver, setups.size(), 1, name + "dialogs answered");
            if (setups.size() != 1)
                return;
            ExpectEqual(driver, FilterBytes(setups[0].filters),
                        {"Выполняемые (*.EXE)", "Dbase (*.DBF *.DBT *.MDX)", "TST (*.TST)", "REZ (*.REZ)"},
                        name + "filters");
            ExpectEqual(driver, setups[0].selectedFilter, 1, name + "the selected filter");
            ExpectEqual(driver, setups[0].fileName.bytes(), "Default", name + "the file name");
            ExpectEqual(driver, setups[0].startFolder.bytes(), c.startFolder, name + "the start folder");
        });
    }
    driver.inSettings(std::move(steps));
    ExpectEqual(driver, AnsweredBoxes(), {}, "boxes at the end");
    driver.expectNothingShown();
    // The browse alone saves nothing.
    ExpectEqual(driver, window.ReferenceDir, datafiles::WithTrailingDelimiter(dir), "ReferenceDir");
}

void MissingClassifierIsToldInBothWindows(Driver &driver)
{
    // The lookup window tells it while it activates, the settings dialog again.
    ui::SetNextBoxAnswer();
    TfmMain &window = driver.start(std::nullopt);
    ExpectEqual(driver, AnsweredBoxes(), {"Info|Укажите в настройке путь к справочникам !!!"},
                "the lookup window's box");
    ExpectEqual(driver, window.LB->count(), 0, "LB's rows");

    ui::SetNextBoxAnswer();
    driver.inSettings({[&](TfmConf &dialog) {
        ExpectEqual(driver, AnsweredBoxes(), {"Info|Укажите и сохраните путь к справочникам (okato.spr) !!!"},
                    "the settings dialog's box");
        ExpectEqual(driver, dialog.CBreg->count(), 0, "CBreg's entries");
    }});
    driver.expectNothingShown();
}

void FailingSaveShowsTheErrorBoxAndKeepsTheDialogOpen(Driver &driver)
{
    TfmMain &window = driver.start(Classifier());
    const std::string ini = datafiles::JoinPath(driver.startDirectory(), "ter_pick.ini");
    Expect(driver, testsupport::RemoveFile(ini), "removed " + ini);
    Expect(driver, testsupport::MakeDirectory(ini), "made the directory " + ini); // cannot be written
    const int rowsBefore = window.LB->count();
    driver.inSettings({[&](TfmConf &dialog) {
        ui::SetNextBoxAnswer();
        driver.click(dialog.Bzap);
        Expect(driver, driver.isShown(dialog), "the dialog stays open");
        ExpectEqual(driver, AnsweredBoxes(), {"Error|Unable to write to " + ini + "."}, "the error box");
    }});
    ExpectEqual(driver, window.LB->count(), rowsBefore, "LB's rows, not reloaded");
    driver.expectNothingShown();
}

void EachAnswerServesOneBoxOrDialog(Driver &driver)
{
    ui::SetNextBoxAnswer();
    ui::SetNextBoxAnswer();
    ui::InfoMessage("  Первое \r\n");
    // The error box as well; with the full stop it gets.
    try {
        throw datafiles::FileError("Cannot open file x");
    } catch (...) {
        ui::ShowCurrentError();
    }
    ExpectEqual(driver, AnsweredBoxes(), {"Info|Первое", "Error|Cannot open file x."}, "the boxes answered");
    ExpectEqual(driver, AnsweredBoxes(), {}, "the boxes answered once taken");

    // Queued dialog answers come in their order.
    const std::string root = RootOf(datafiles::CurrentDirectory());
    ui::SetNextOpenDialogAnswer(textutil::PathBytes(root + "a"));
    ui::SetNextOpenDialogAnswer(std::nullopt);
    ui::OpenDialogSetup setup;
    setup.startFolder = textutil::PathBytes(root + "b");
    ExpectEqual(driver, ui::RunOpenDialog(setup).value_or(textutil::PathBytes("(cancelled)")).bytes(), root + "a",
                "the first dialog");
    ExpectEqual(driver, ui::RunOpenDialog(setup).value_or(textutil::PathBytes("(cancelled)")).bytes(), "(cancelled)",
                "the second dialog");
    const std::vector<ui::OpenDialogSetup> setups = ui::TakeAnsweredOpenDialogs();
    ExpectEqual(driver, setups.size(), 2, "dialogs answered");
    if (setups.size() == 2)
        ExpectEqual(driver, setups[1].startFolder.bytes(), root + "b", "the second dialog's start folder");

    // Answers left over are counted and dropped.
    ui::SetNextBoxAnswer();
    ui::SetNextOpenDialogAnswer(std::nullopt);
    ExpectEqual(driver, ui::ClearNextAnswers(), 2, "answers left over");
    ExpectEqual(driver, AnsweredBoxes(), {}, "boxes answered after the clear");
    ExpectEqual(driver, ui::TakeAnsweredOpenDialogs().size(), 0, "dialogs answered after the clear");
    driver.expectNothingShown();
}

} // namespace scenarios
