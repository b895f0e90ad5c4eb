// The handlers driven with the next answers queued in place of the message boxes and the
// file dialog (toolkit/toolkit.h): no box or file dialog is shown, and each answer is used
// once. The scenarios are the Win32 test's too (support/scenarios.h), here through the Qt
// windows.
#include "windowtest.h"

#include "support/scenarios.h"

#include "forms/fConf.h"
#include "forms/fMain.h"
#include "toolkit/toolkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace windowtest;

namespace {

// The scenarios' driver for the Qt windows; a failed check fails the running test function.
class QtDriver : public scenarios::Driver
{
public:
    TfmMain &start(const std::optional<std::vector<std::string>> &classifier) override
    {
        m_answerer.reset(); // the window's answerer takes over
        m_run = std::make_unique<RunningWindow>(classifier, "46");
        return m_run->window;
    }
    std::string startDirectory() const override { return m_run->dir.path(); }

    void click(ui::Object *button) override
    {
        auto *widget = qobject_cast<QAbstractButton *>(QtWidget(button));
        QVERIFY2(widget, "not a button");
        widget->click();
    }
    void pressF4(ui::Object *control) override
    {
        control->setFocus();
        QTest::keyClick(QtWidget(control), Qt::Key_F4);
    }
    std::string textOf(const ui::Object *control) override
    {
        const QWidget *widget = QtWidget(control);
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            return label->text().toStdString();
        if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            return edit->text().toStdString();
        QTest::qFail("a control without text", __FILE__, __LINE__);
        return {};
    }
    bool isShown(const TfmConf &dialog) override { return QtWidget(&dialog)->isVisible(); }

    void inSettings(std::vector<scenarios::Step> steps) override
    {
        windowtest::InSettings(*m_run, [&](TfmConf &dialog) {
            for (const scenarios::Step &step : steps) {
                step(dialog);
                Settle();
            }
        });
    }
    void expectNothingShown() override
    {
        const ModalAnswerer &answerer = m_run ? m_run->answerer : *m_answerer;
        QCOMPARE(m_shows.of("OpenDialog"), 0);
        QCOMPARE(answerer.unanswered, 0);
        QVERIFY(answerer.messages.isEmpty());
    }

    void fail(const std::string &message, const std::source_location &where) override
    {
        QTest::qFail(message.c_str(), where.file_name(), int(where.line()));
    }

private:
    Shows m_shows;
    std::unique_ptr<ModalAnswerer> m_answerer = std::make_unique<ModalAnswerer>(); // until a window starts
    std::unique_ptr<RunningWindow> m_run;
};

QStringList AnsweredBoxes()
{
    QStringList boxes;
    for (const std::string &box : scenarios::AnsweredBoxes())
        boxes << QString::fromStdString(box);
    return boxes;
}

} // namespace

class NextAnswersTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Every answer a test queued was used.
        QCOMPARE(ui::ClearNextAnswers(), 0);
        QVERIFY(NoTopLevelWindowsLeft());
    }

    void scenario_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(scenarios::kScenarios)); ++i)
            QTest::newRow(scenarios::kScenarios[i].name) << i;
    }

    void scenario()
    {
        QFETCH(int, index);
        QtDriver driver;
        scenarios::kScenarios[index].run(driver);
    }

    void boxesBeyondTheAnswersAreShown()
    {
        // Two boxes with one answer: the second is shown as usual.
        ModalAnswerer answerer;
        ui::SetNextBoxAnswer();
        ui::InfoMessage("  Первое \r\n");
        ui::InfoMessage("Второе");
        QCOMPARE(AnsweredBoxes(), QStringList({"Info|Первое"}));
        QCOMPARE(answerer.messages, QStringList({"Information|Второе"}));
        QVERIFY(AnsweredBoxes().isEmpty());

        // Once the answers left over are dropped, the next box is shown.
        ui::SetNextBoxAnswer();
        QCOMPARE(ui::ClearNextAnswers(), 1);
        ui::InfoMessage("Третье");
        QCOMPARE(answerer.messages.last(), QStringLiteral("Information|Третье"));
        QVERIFY(AnsweredBoxes().isEmpty());
        QCOMPARE(answerer.unanswered, 0);
    }
};

QTEST_MAIN(NextAnswersTest)
#include "test_nextanswers.moc"
