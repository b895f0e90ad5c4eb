// The Qt widgets behind the controls (widgets.h), with the behaviour the windows expect of
// the platform: boxes and a list that keep the classifier's bytes, a sorted box, a clickable
// label, a label sized to its text; and the event hooks the controls raise their events
// through. Internal to the Qt layer: the windows' behaviour sees only the wrappers.
#pragma once

#include "datafiles/classifierfile.h"
#include "textutil/texttypes.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::qt {

// A one-line edit. The windows read what the user typed in Windows-1251; a path field
// shows file-system bytes decoded and hands back the exact bytes while they are unchanged.
// Text put into an editable one with line ends (pasted, dropped) keeps only its first
// line, as a single-line Windows edit takes it; QLineEdit would keep them, unseen.
class Edit : public QLineEdit
{
    Q_OBJECT
public:
    explicit Edit(QWidget *parent = nullptr);
    bool isEmpty() const { return text().isEmpty(); }
    // The typed text in Windows-1251.
    std::string userText() const;
    void setPath(std::string path);
    std::string path() const;

private:
    // Decoding for display may lose bytes of a name that is not valid in the file-system
    // encoding; the exact bytes are kept beside the shown text.
    std::string m_path;
};

// The focus as people see it: the styles' own marks are faint (Fusion's button outline
// 2.34:1 against the unfocused one, its list row 1.19:1). Draws an outline width pixels wide
// along the inside of on's edge, for a control that has the focus.
void DrawFocusOutline(QWidget &on, const QColor &colour, int width);

// A push button whose focus shows as an outline two pixels wide in its text colour.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// A drop-down list whose items are Windows-1251 texts. In sorted mode every item sits
// at its place in the user's collation order.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr);

    void addItemText(std::string_view text);
    // Adds texts after the items, in the order given, which is the box's own: in a sorted
    // box the caller knows them to be in collation order, and after the items it holds.
    void addItemsInOrder(const std::vector<std::string_view> &texts);
    void setSorted(bool sorted);
    bool isSorted() const { return m_sorted; }
    std::string itemText(int index) const;
    // The text of the selected item, empty when nothing is selected.
    std::string selectedText() const;

private:
    bool m_sorted = false;
};

// The rows of the list box, held as bytes and decoded only when painted.
class RowsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    void setRows(datafiles::Lines rows);
    const datafiles::Lines &rows() const { return m_rows; }
    void setRowSize(QSize size);

private:
    datafiles::Lines m_rows;
    QSize m_rowSize;
};

// A selection that never leaves a non-empty list without a selected row: commands that
// would clear or deselect the last selected row are ignored, as on a platform list box
// where the user can move the selection but not remove it.
class KeepOneSelectionModel : public QItemSelectionModel
{
    Q_OBJECT
public:
    using QItemSelectionModel::QItemSelectionModel;
    using QItemSelectionModel::select;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;
};

// A single-selection list box with uniform rows and a horizontal scroll extent in pixels.
// Once it has rows, one of them is always selected. As on a platform list box only the
// left mouse button selects: the other buttons leave the selection as it is.
// Its rows are placed by their number alone, as a platform list box places them: QListView
// lays out every row (a position each, and a pass over all of them), which for millions of
// rows took seconds and hundreds of megabytes. The geometry below replaces that layout and
// keeps QListView's look (rows as wide as the view, or the extent) and its scrolling (a row
// at a time down, a pixel at a time across).
class ListBox : public QListView
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    void clear();
    void setRows(datafiles::Lines rows);
    int count() const;
    // A view of the held row, given on as it is (no conversion on the way to the handlers,
    // which ask for every row when they search).
    textutil::Cp1251View row(int index) const;
    // The selected row, or -1.
    int itemIndex() const;
    void setItemIndex(int index);
    // Takes the focus and tells assistive technology the current row after the list: Qt
    // tells the row only when the current row changes while the list has the focus, and
    // the list itself when it takes the focus, so a screen reader would speak the list.
    void focusWithRow();

    void setHorizontalExtent(int pixels);
    int horizontalExtent() const { return m_extent; }
    // The width of a row in the list's font.
    int textWidth(std::string_view row) const;

    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    QSize viewportSizeHint() const override;
    void changeEvent(QEvent *event) override;
    // While the list has the focus, its frame and the rows' first pixel inside it are drawn
    // in the text colour, which stands out against the frame, the base and the selection.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The rows that area of the viewport shows, each drawn by the delegate.
    void paintRows(const QRect &area);
    // Measured on first use, not when the font is set: the window shows sooner.
    void measureFont() const;
    // The rows that fit the viewport whole, at least one.
    int pageRows() const;
    // A row's width: the extent, or the viewport's where that is wider.
    int rowWidth() const;

    RowsModel *m_model;
    int m_extent = 0;
    int m_rowHeight = 15;
    mutable bool m_measured = false;
    mutable bool m_fixedPitch = false;
    mutable std::vector<qreal> m_advance; // per byte, for a fixed-pitch font; -1: not yet measured
    mutable std::optional<QFontMetricsF> m_metrics;
};

// A label that raises clicked.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A label that sizes itself to its text and reports outcomes: assistive technology sees it
// as a notification (before Qt 6.8, which has announcements).
class AutoSizeLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AutoSizeLabel(QWidget *parent = nullptr);
    // The program's own text, UTF-8; hidden while it is empty.
    void setAutoText(std::string_view text);
    // Shows an outcome as setAutoText does and tells it to assistive technology: where Qt
    // has announcements (6.8 on), as one; otherwise the label is hidden and shown again,
    // and a screen reader speaks a notification when it comes to be shown.
    void reportStatus(std::string_view text);
};

// Maps the layout's Windows font names to metric-compatible families of this system.
void InstallFontSubstitutes();

// Calls handler(key) for every character typed into watched; the key is the typed
// character as a Windows-1251 byte, 13 for Enter (of the main block or the keypad, without
// Shift, Ctrl or Alt, which give no key). The event goes on as usual.
void OnKeyPress(QWidget *watched, std::function<void(char &key)> handler);

// Calls handler whenever the keyboard focus moves from watched to another control of its
// window; not when the window loses its activation or a popup takes the keys.
void OnFocusOut(QWidget *watched, std::function<void()> handler);

// Calls handler for every double click of the left button in watched, wherever it lands.
void OnDoubleClick(QAbstractScrollArea *watched, std::function<void()> handler);

} // namespace ui::qt
