#include "dialogs.h"

#include "toolkit/nextanswers.h"
#include "screenplace.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace ui {

QString ApplicationTitle()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    name = name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    return name.left(1) + name.mid(1).toLower();
}

void ShowErrorBox(const QString &text)
{
    if (AnswerBox(BoxKind::Error, textutil::Utf8Text(text.toStdString())))
        return;
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

namespace {

// A message box that centres itself on the screen once it has its final size, which
// QMessageBox settles only while it is being shown.
class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        qt::CentreOnScreen(*this);
    }
};

} // namespace

void ShowCurrentError()
{
    try {
        const ErrorWords words = CurrentErrorWords();
        ShowErrorBox(words.fileMessage ? QString::fromLocal8Bit(words.text) : QString::fromLatin1(words.text));
    } catch (...) {
        // Nothing more can be shown; the program goes on.
    }
}

bool InfoMessage(textutil::Utf8View utf8)
{
    const QString text = QString::fromUtf8(utf8.bytes().data(), qsizetype(utf8.size()));
    // Trimmed as the text primitives trim: every character up to the space goes.
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    const QString trimmed = text.mid(first, last - first);
    if (AnswerBox(BoxKind::Info, textutil::Utf8Text(trimmed.toStdString())))
        return true;
    CentredMessageBox box(QMessageBox::Information, QStringLiteral("Information"), trimmed, QMessageBox::NoButton,
                          QApplication::activeWindow());
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(true);
        label->setMaximumWidth(area.width() / 2);
    }
    box.exec();
    return true;
}

} // namespace ui
