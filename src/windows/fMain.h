// The lookup window: lists the entries of a region, narrows, orders and searches them,
// and hands the chosen one back through the result file.
#pragma once

#include "datafiles/classifierfile.h"
#include "datafiles/settingsfile.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class AutoSizeLabel;
class ClickLabel;
class ComboBox;
class ListBox;
} // namespace platform

class TfmConf;

class TfmMain : public QWidget
{
    Q_OBJECT
public:
    // parameter1: the first command-line parameter as Windows-1251 bytes (may be empty).
    explicit TfmMain(std::string parameter1 = {}, QWidget *parent = nullptr);
    ~TfmMain() override;

    // Controls, named as in the layout.
    QLabel *Label1;
    platform::ComboBox *CBreg;
    platform::ClickLabel *Label2;
    platform::ComboBox *CBray;
    QPushButton *Button1;
    platform::ListBox *LB;
    QLineEdit *EP;
    QPushButton *Bp;
    QPushButton *Bpp;
    QCheckBox *CBfil;
    QCheckBox *CBsort;
    platform::AutoSizeLabel *Linf;
    QToolButton *Bconf;
    QPushButton *Brun;
    QPushButton *BitBtn2;
    QPushButton *Bexit;

    // State shared with the settings dialog.
    std::string StartDir;
    datafiles::IniFile SettingsAccessor;
    std::string ReferenceDir;
    std::string CurrentRegion;
    std::string DistrictFilter;
    datafiles::Lines ClassifierLines;
    datafiles::Lines ShownLines;
    datafiles::Lines WorkList;
    std::int32_t SearchNext = 0;
    std::string ResultDistrictName;
    TfmConf *fmConf = nullptr;

    // Event handlers; each takes the object that raised the event.
    void FormActivate(QObject *Sender);
    void BconfClick(QObject *Sender);
    void LBClick(QObject *Sender);
    void BrunClick(QObject *Sender);
    void CBfilClick(QObject *Sender);
    void Button1Click(QObject *Sender);
    void CBsortClick(QObject *Sender);
    void BpClick(QObject *Sender);
    void BppClick(QObject *Sender);
    void EPKeyPress(QObject *Sender, char &Key);
    void BexitClick(QObject *Sender);
    void LBKeyPress(QObject *Sender, char &Key);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintThenActivate();
    void createControls();
    void wireEvents();
    bool RowMatches(int row, const std::string &upperText) const;

    std::string m_parameter1;
    bool m_activated = false;
    bool m_painted = false;
};
