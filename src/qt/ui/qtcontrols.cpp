#include "qtcontrols.h"

#include "codepage.h"
#include "collator.h"

#include "textutil/textutil.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QValidator>
#include <QtMath>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace ui::qt {

// ---- Edit

namespace {
// Cuts inserted text at its first line end. The edit's text before the insert holds no
// line end, and the cursor stands at the end of what was inserted: everything from the
// first line end up to the cursor goes. A read-only field shows its text as it is set.
class FirstLineOnly : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &text, int &cursor) const override
    {
        const auto *edit = static_cast<const QLineEdit *>(parent());
        const std::u16string_view view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
        const auto lineEnd = qsizetype(textutil::FirstLineLength(view));
        if (lineEnd == text.size() || edit->isReadOnly())
            return Acceptable;
        const qsizetype resume = cursor > lineEnd ? cursor : text.size();
        text.remove(lineEnd, resume - lineEnd);
        cursor = int(lineEnd);
        return Acceptable;
    }
};
} // namespace

Edit::Edit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new FirstLineOnly(this));
}

std::string Edit::userText() const
{
    return FromUser(text());
}

void Edit::setPath(std::string path)
{
    m_path = std::move(path);
    setText(PathToDisplay(m_path));
}

std::string Edit::path() const
{
    // The kept bytes while the field still shows them; what it holds once changed otherwise.
    if (text() == PathToDisplay(m_path))
        return m_path;
    return PathFromUser(text());
}

// ---- Focus

void DrawFocusOutline(QWidget &on, const QColor &colour, int width)
{
    QPainter painter(&on);
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    const qreal half = width / 2.0;
    painter.drawRect(QRectF(on.rect()).adjusted(half, half, -half, -half));
}

// ---- PushButton

void PushButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (hasFocus())
        DrawFocusOutline(*this, palette().color(QPalette::Active, QPalette::ButtonText), 2);
}

void PushButton::focusInEvent(QFocusEvent *event)
{
    QPushButton::focusInEvent(event);
    update();
}

void PushButton::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    update();
}

// ---- ComboBox

ComboBox::ComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void ComboBox::addItemText(std::string_view text)
{
    int position = count();
    if (m_sorted) {
        const Collator &collator = Collator::user();
        int low = 0, high = count();
        while (low < high) {
            const int middle = (low + high) / 2;
            if (collator.compare(itemText(middle), text) <= 0)
                low = middle + 1;
            else
                high = middle;
        }
        position = low;
    }
    // Adding an item never selects it: the selection is set only on purpose.
    const bool noSelection = currentIndex() < 0;
    insertItem(position, ToDisplay(text), QByteArray(text.data(), qsizetype(text.size())));
    if (noSelection)
        setCurrentIndex(-1);
}

void ComboBox::addItemsInOrder(const std::vector<std::string_view> &texts)
{
    auto &items = *static_cast<QStandardItemModel *>(model());
    QList<QStandardItem *> rows;
    rows.reserve(qsizetype(texts.size()));
    try {
        for (const std::string_view text : texts) {
            auto item = std::make_unique<QStandardItem>(ToDisplay(text));
            item->setData(QByteArray(text.data(), qsizetype(text.size())), Qt::UserRole);
            rows.append(item.release());
        }
    } catch (...) {
        qDeleteAll(rows);
        throw;
    }
    // Adding items never selects one: the selection is set only on purpose.
    const bool noSelection = currentIndex() < 0;
    items.invisibleRootItem()->appendRows(rows);
    if (noSelection)
        setCurrentIndex(-1);
}

void ComboBox::setSorted(bool sorted)
{
    if (sorted == m_sorted)
        return;
    m_sorted = sorted;
    if (!sorted)
        return;
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i)
        items.push_back(itemText(i));
    const std::string selected = currentIndex() >= 0 ? itemText(currentIndex()) : std::string();
    const bool hadSelection = currentIndex() >= 0;
    const Collator &collator = Collator::user();
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const std::string &a, const std::string &b) { return collator.compare(a, b) < 0; });
    clear();
    for (const auto &item : items)
        insertItem(count(), ToDisplay(item), QByteArray::fromStdString(item));
    setCurrentIndex(-1);
    if (hadSelection)
        setCurrentIndex(int(std::find(items.begin(), items.end(), selected) - items.begin()));
}

std::string ComboBox::itemText(int index) const
{
    return itemData(index).toByteArray().toStdString();
}

std::string ComboBox::selectedText() const
{
    return currentIndex() < 0 ? std::string() : itemText(currentIndex());
}

// ---- RowsModel

int RowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return ToDisplay(m_rows[static_cast<size_t>(index.row())]);
    if (role == Qt::SizeHintRole)
        return m_rowSize;
    return {};
}

void RowsModel::setRows(datafiles::Lines rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void RowsModel::setRowSize(QSize size)
{
    m_rowSize = size;
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::SizeHintRole});
}

// ---- RowDelegate

namespace {

// Draws a row as the styles Qt ships (Fusion, Windows) draw an item of text: within the row,
// its panel, which shows the selection; the text in the colours of its state, at the style's
// margin; the focus frame. The text goes straight to the painter: the styled delegate asks
// the model for a dozen roles and lays each row out for wrapping and eliding, which a row of
// one line, never elided, does not need. Twenty rows took 4 ms to paint that way, and 2.7
// this way. Any other style may draw items in its own way, and draws them itself.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QWidget *view = option.widget;
        const QStyle *style = view ? view->style() : QApplication::style();
        const QString styleName = style->name();
        if (styleName.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0
            && styleName.compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem item = option;
        item.text = index.data(Qt::DisplayRole).toString();
        item.features |= QStyleOptionViewItem::HasDisplay;
        item.textElideMode = Qt::ElideNone;
        painter->save();
        // Clipped to the row, as the style clips: an accent above a capital may reach past it.
        painter->setClipRect(item.rect, Qt::IntersectClip);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, view);

        const bool selected = item.state & QStyle::State_Selected;
        QPalette::ColorGroup group = (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        // The line at the style's place: the margin on either side, and centred as the style
        // centres it, half the row's height less half the line's, each in whole pixels (the
        // line's height rounded up).
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int lineHeight = qCeil(QFontMetricsF(item.font).height());
        QRect line = item.rect.adjusted(margin, 0, -margin, 0);
        line.setTop(line.top() + line.height() / 2 - lineHeight / 2);
        line.setHeight(lineHeight);
        painter->drawText(line,
                          int(item.displayAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine
                              | Qt::TextDontClip,
                          item.text);

        if (item.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(item);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &item, view);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup focusGroup = (item.state & QStyle::State_Enabled) ? QPalette::Normal
                                                                                         : QPalette::Disabled;
            focus.backgroundColor = item.palette.color(focusGroup, selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
        }
        painter->restore();
    }
};

} // namespace

// ---- KeepOneSelectionModel

void KeepOneSelectionModel::select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command)
{
    if (!model() || model()->rowCount() == 0 || !(command & (Clear | Select | Deselect | Toggle))) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    // What the selection would become.
    QItemSelection outcome = (command & Clear) ? QItemSelection() : this->selection();
    for (const auto flag : {Select, Deselect, Toggle}) {
        if (command & flag)
            outcome.merge(selection, flag);
    }
    const QModelIndexList rows = outcome.indexes();
    // Nothing left selected: the command is refused and the selection stays.
    if (rows.isEmpty())
        return;
    // More than one row (a toggle or an added selection): the row the command named wins.
    if (rows.size() > 1) {
        const QModelIndexList named = selection.indexes();
        for (auto it = named.crbegin(); it != named.crend(); ++it) {
            if (outcome.contains(*it)) {
                QItemSelectionModel::select(QItemSelection(*it, *it), ClearAndSelect | (command & Current));
                return;
            }
        }
        return;
    }
    QItemSelectionModel::select(selection, command);
}

// ---- ListBox

ListBox::ListBox(QWidget *parent)
    : QListView(parent)
    , m_model(new RowsModel(this))
{
    setModel(m_model);
    QItemSelectionModel *standard = selectionModel();
    setSelectionModel(new KeepOneSelectionModel(m_model, this));
    delete standard;
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new RowDelegate(this));
}

void ListBox::clear()
{
    m_model->setRows({});
}

void ListBox::setRows(datafiles::Lines rows)
{
    m_model->setRows(std::move(rows));
    // The scroll bars at once: placing rows by number costs nothing.
    updateGeometries();
}

int ListBox::count() const
{
    return m_model->rowCount();
}

textutil::Cp1251View ListBox::row(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_model->rows().size())
        throw std::out_of_range("ListBox::row");
    return textutil::Cp1251View(m_model->rows()[static_cast<size_t>(index)]);
}

int ListBox::itemIndex() const
{
    const auto selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    const QModelIndex target = m_model->index(index);
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    scrollTo(target);
}

void ListBox::focusWithRow()
{
    const bool focused = hasFocus();
    setFocus();
    // Told as the list tells a new current row while it has the focus; with the focus
    // already here, a new row has been told.
    const QModelIndex current = currentIndex();
    if (focused || !hasFocus() || !current.isValid() || !QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(current.row());
    QAccessible::updateAccessibility(&event);
}

void ListBox::setHorizontalExtent(int pixels)
{
    m_extent = pixels;
    m_model->setRowSize(QSize(pixels, m_rowHeight));
    updateGeometries();
    scheduleDelayedItemsLayout();
}

int ListBox::textWidth(std::string_view row) const
{
    if (!m_measured)
        measureFont();
    if (!m_fixedPitch)
        return fontMetrics().horizontalAdvance(ToDisplay(row));
    qreal width = 0;
    for (const char c : row) {
        const auto byte = static_cast<unsigned char>(c);
        qreal &advance = m_advance[byte];
        if (advance < 0)
            advance = m_metrics->horizontalAdvance(QChar(CharOf(byte)));
        width += advance;
    }
    return qRound(width);
}

void ListBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_measured = false;
    QListView::changeEvent(event);
}

bool ListBox::event(QEvent *event)
{
    // The frame's own line, and the first line of the rows' area inside it (paintEvent):
    // an outline two pixels wide that leaves the rows' text clear.
    const bool handled = QListView::event(event);
    if (event->type() == QEvent::Paint && hasFocus() && frameWidth() > 0)
        DrawFocusOutline(*this, palette().color(QPalette::Active, QPalette::Text), 1);
    return handled;
}

void ListBox::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    update();
    viewport()->update();
}

void ListBox::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    update();
    viewport()->update();
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mousePressEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mouseReleaseEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mouseDoubleClickEvent(event);
}

// ---- ListBox: rows placed by their number

int ListBox::pageRows() const
{
    return std::max(1, viewport()->height() / m_rowHeight);
}

int ListBox::rowWidth() const
{
    return std::max(m_extent, viewport()->width());
}

QRect ListBox::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != m_model)
        return {};
    return {-horizontalOffset(), index.row() * m_rowHeight - verticalOffset(), rowWidth(), m_rowHeight};
}

QModelIndex ListBox::indexAt(const QPoint &point) const
{
    if (point.x() + horizontalOffset() >= rowWidth() || point.y() < 0)
        return {};
    const qint64 row = (qint64(point.y()) + verticalOffset()) / m_rowHeight;
    return row < count() ? m_model->index(int(row)) : QModelIndex();
}

void ListBox::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const int first = verticalScrollBar()->value();
    const int page = pageRows();
    int top = first;
    switch (hint) {
    case PositionAtTop:
        top = row;
        break;
    case PositionAtBottom:
        top = row - page + 1;
        break;
    case PositionAtCenter:
        top = row - page / 2;
        break;
    case EnsureVisible:
        if (row < first)
            top = row;
        else if (row >= first + page)
            top = row - page + 1;
        break;
    }
    verticalScrollBar()->setValue(top);
}

void ListBox::doItemsLayout()
{
    // No layout of the rows: only the scroll bars follow their number.
    QAbstractItemView::doItemsLayout();
}

QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int rows = count();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    int target = row;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        target = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        target = row + 1;
        break;
    // A page less one row, as QListView pages: the row at the old one's place stays in view.
    case MovePageUp:
        target = row - std::max(1, pageRows() - 1);
        break;
    case MovePageDown:
        target = row + std::max(1, pageRows() - 1);
        break;
    case MoveHome:
        target = 0;
        break;
    case MoveEnd:
        target = rows - 1;
        break;
    case MoveLeft:
    case MoveRight:
        return current;
    }
    return m_model->index(std::clamp(target, 0, rows - 1));
}

int ListBox::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int ListBox::verticalOffset() const
{
    return verticalScrollBar()->value() * m_rowHeight;
}

bool ListBox::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void ListBox::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const QRect normal = rect.normalized();
    QModelIndex top = indexAt(QPoint(std::max(0, normal.left()), normal.top()));
    QModelIndex bottom = indexAt(QPoint(std::max(0, normal.left()), normal.bottom()));
    if (!top.isValid() && !bottom.isValid()) {
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    if (!top.isValid())
        top = bottom;
    if (!bottom.isValid())
        bottom = m_model->index(count() - 1);
    selectionModel()->select(QItemSelection(top, bottom), command);
}

QRegion ListBox::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const QRect view = viewport()->rect();
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid())
            continue;
        const QRect rows = visualRect(m_model->index(range.top())).united(visualRect(m_model->index(range.bottom())));
        region += rows.intersected(view);
    }
    return region;
}

void ListBox::updateGeometries()
{
    const int page = pageRows();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, count() - page));
    horizontalScrollBar()->setSingleStep(std::max(1, m_rowHeight));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, m_extent - viewport()->width()));
    QAbstractItemView::updateGeometries();
}

void ListBox::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(isRightToLeft() ? -dx : dx, dy * m_rowHeight);
}

void ListBox::paintEvent(QPaintEvent *event)
{
    paintRows(event->rect());
    if (hasFocus())
        DrawFocusOutline(*viewport(), palette().color(QPalette::Active, QPalette::Text), 1);
}

void ListBox::paintRows(const QRect &area)
{
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex current = currentIndex();
    const bool focus = hasFocus() && current.isValid();
    const int first = verticalScrollBar()->value() + area.top() / m_rowHeight;
    const int last = std::min(count() - 1, verticalScrollBar()->value() + area.bottom() / m_rowHeight);
    for (int row = std::max(0, first); row <= last; ++row) {
        const QModelIndex index = m_model->index(row);
        QStyleOptionViewItem item = option;
        item.rect = visualRect(index);
        item.state &= ~QStyle::State_HasFocus;
        if (selectionModel()->isSelected(index))
            item.state |= QStyle::State_Selected;
        if (focus && index == current)
            item.state |= QStyle::State_HasFocus;
        itemDelegateForIndex(index)->paint(&painter, item, index);
    }
}

QSize ListBox::viewportSizeHint() const
{
    return QAbstractItemView::viewportSizeHint();
}

void ListBox::measureFont() const
{
    m_measured = true;
    // One measurement per byte instead of one per row, where every character is as wide;
    // each byte is measured when a row first holds it. A list holds about a hundred of the
    // 256, and each measurement loads a glyph: measuring all of them took 4 ms.
    m_fixedPitch = QFontInfo(font()).fixedPitch();
    m_advance.assign(256, -1);
    m_metrics.reset();
    if (m_fixedPitch)
        m_metrics.emplace(font());
}

// ---- labels

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
namespace {

// A status label as assistive technology sees it: a notification named by its text. From
// Qt 6.8 on it stays a label and announces its outcomes: a screen reader that speaks both
// would speak a notification shown, too, and say each outcome twice.
class StatusAccessible : public QAccessibleWidget
{
public:
    explicit StatusAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }

private:
    const QLabel *label() const { return static_cast<const QLabel *>(widget()); }
};

QAccessibleInterface *StatusAccessibleFor(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<AutoSizeLabel *>(object))
        return new StatusAccessible(label);
    return nullptr;
}

} // namespace

AutoSizeLabel::AutoSizeLabel(QWidget *parent)
    : QLabel(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(StatusAccessibleFor);
        return true;
    }();
    (void)installed;
}
#else
AutoSizeLabel::AutoSizeLabel(QWidget *parent)
    : QLabel(parent)
{
}
#endif

void AutoSizeLabel::reportStatus(std::string_view utf8)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    setAutoText(utf8);
    QAccessibleAnnouncementEvent event(this, text());
    QAccessible::updateAccessibility(&event);
#else
    // Shown anew, also where it showed a text already, before anything is painted: Orca
    // speaks a notification when it comes to be shown, not when its text changes.
    setAutoText({});
    setAutoText(utf8);
#endif
}

void AutoSizeLabel::setAutoText(std::string_view utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    setText(text);
    adjustSize();
    // Hidden while it has no text, which looks the same: so a window that shows it shows
    // assistive technology no empty notification, which a screen reader would read out.
    setVisible(!text.isEmpty());
}

// ---- fonts

void InstallFontSubstitutes()
{
    static const bool installed = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono")});
        return true;
    }();
    (void)installed;
}

// ---- event hooks

namespace {

class EventHook : public QObject
{
public:
    EventHook(QObject *watched, std::function<bool(QEvent *)> hook)
        : QObject(watched)
        , m_hook(std::move(hook))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_hook(event);
        return false;
    }

private:
    std::function<bool(QEvent *)> m_hook;
};

} // namespace

void OnKeyPress(QWidget *watched, std::function<void(char &key)> handler)
{
    new EventHook(watched, [handler = std::move(handler)](QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        char key = 0;
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            // Enter of the main block or the keypad (which carries the keypad modifier);
            // with Shift, Ctrl or Alt it is another key and gives no character.
            constexpr Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
                | Qt::MetaModifier;
            if (keyEvent->modifiers() & held)
                return false;
            key = '\r';
        } else if (!keyEvent->text().isEmpty()) {
            key = FromUser(keyEvent->text().left(1)).front();
            // A carriage return typed another way (Ctrl+M) is not Enter either.
            if (key == '\r')
                return false;
        } else {
            return false;
        }
        handler(key);
        return false;
    });
}

void OnFocusOut(QWidget *watched, std::function<void()> handler)
{
    new EventHook(watched, [watched, handler = std::move(handler)](QEvent *event) {
        if (event->type() != QEvent::FocusOut)
            return false;
        // Only a move to another control of the same window counts: not the window losing
        // its activation (another program, a message box) nor a popup such as a menu.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
            return false;
        const QWidget *next = QApplication::focusWidget();
        if (next && next != watched && next->window() == watched->window())
            handler();
        return false;
    });
}

void OnDoubleClick(QAbstractScrollArea *watched, std::function<void()> handler)
{
    new EventHook(watched->viewport(), [handler = std::move(handler)](QEvent *event) {
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            handler();
        return false;
    });
}

} // namespace ui::qt
