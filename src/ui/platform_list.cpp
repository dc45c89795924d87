/*
 * Shows caller-supplied row frames in a grid of one or two columns and moves a single current row
 * among them by keyboard or mouse. A new set of rows or column count goes through _place(), which
 * ends by putting the ring back on the current row. Keys and clicks go through set_current(),
 * which moves the ring, then emits current_changed, then tells screen readers. Ring and reader
 * event both need the list itself to hold the focus; the rows are only watched through an event
 * filter.
 */
#include "ui/platform_list.h"

#include "ui/kit/palette.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace ostrafen {

namespace {

// The keyboard's ring around the current row, drawn over it. A focus frame
// follows its row and is no item of its own for screen readers.
class RowRing : public QFocusFrame {
public:
    explicit RowRing(QWidget* parent)
        : QFocusFrame(parent)
    {
        // The ring lies over the row, so without this it would catch clicks meant for the row and
        // its remove button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QWidget* row = widget();
        if (!row)
            return;
        QPainter p(this);
        p.setPen(QPen(C::txt_hi, 1));
        p.setBrush(Qt::NoBrush);
        // The focus frame need not start at the row's corner, so the row's position is worked out
        // in the ring's own coordinates. The 1 px taken off below is for the pen: drawRect on a
        // 100 px wide rectangle would touch 101 columns.
        const QPoint at = row->mapTo(parentWidget(), QPoint(0, 0)) - pos();
        p.drawRect(QRect(at, row->size()).adjusted(0, 0, -1, -1));
    }
};

} // namespace

PlatformList::PlatformList(QWidget* parent)
    : QFrame(parent)
    , _grid(new QGridLayout(this))
    , _ring(nullptr)
{
    _grid->setContentsMargins(0, 0, 0, 0);
    _grid->setSpacing(0);
    setFocusPolicy(Qt::StrongFocus);
    _ring = new RowRing(this);
}

int PlatformList::grid_rows(int count, int columns)
{
    // At least one column, so the division is defined. The sum rounds up: 7 entries in 2 columns
    // give (7 + 1) / 2 = 4 grid rows, and no entries give 0.
    columns = std::max(1, columns);
    return (std::max(0, count) + columns - 1) / columns;
}

void PlatformList::set_rows(const std::vector<QFrame*>& rows, int defaults)
{
    // Frames from the earlier call are still used here, so they must not be destroyed before the
    // new rows are set.
    for (QFrame* r : _rows)
        r->removeEventFilter(this);
    _rows = rows;
    _defaults = defaults;
    for (QFrame* r : _rows)
        r->installEventFilter(this);
    // The index is kept, not the frame: with 5 rows left, index 7 becomes 4. No current_changed is
    // emitted for this.
    _current = _rows.empty() ? 0 : std::clamp(_current, 0, int(_rows.size()) - 1);
    _place();
}

void PlatformList::set_columns(int columns)
{
    columns = std::clamp(columns, 1, 2);
    if (columns == _columns)
        return;
    _columns = columns;
    _place();
}

void PlatformList::_place()
{
    // Deletes only the layout items; the row widgets live on and are added again below.
    while (QLayoutItem* item = _grid->takeAt(0))
        delete item;
    // Both columns are set each time, so that a stretch from the two-column layout does not linger
    // on column 1.
    for (int c = 0; c < 2; ++c)
        _grid->setColumnStretch(c, c < _columns ? 1 : 0);
    // Fills row by row: in two columns, index 5 lands in grid row 2, column 1.
    for (std::size_t i = 0; i < _rows.size(); ++i)
        _grid->addWidget(_rows[i], int(i) / _columns, int(i) % _columns);
    _show_current();
}

QFrame* PlatformList::current_row() const
{
    return _current >= 0 && _current < int(_rows.size()) ? _rows[std::size_t(_current)] : nullptr;
}

void PlatformList::set_current(int index)
{
    if (_rows.empty())
        return;
    // Clamped before the comparison, so pressing on at either end of the list emits and announces
    // nothing.
    index = std::clamp(index, 0, int(_rows.size()) - 1);
    if (index == _current)
        return;
    _current = index;
    _show_current();
    Q_EMIT current_changed(current_row());
    _tell_readers();
}

bool PlatformList::row_has_focus(const QWidget* row) const
{
    return row && row == current_row() && hasFocus();
}

void PlatformList::_show_current()
{
    QFrame* row = current_row();
    auto* ring = static_cast<RowRing*>(_ring);
    if (!row || !hasFocus()) {
        // Detached as well as hidden, so the frame stops following the row it was on.
        ring->setWidget(nullptr);
        ring->hide();
        return;
    }
    ring->setWidget(row);
    ring->show();
    // Widgets created after the ring stack above it, which would hide its line.
    ring->raise();
}

void PlatformList::_tell_readers()
{
    QFrame* row = current_row();
    if (!row || !hasFocus())
        return;
    // Names the row although the list is the widget with the focus; otherwise a reader would not
    // learn which row is current.
    QAccessibleEvent e(row, QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
}

void PlatformList::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys on the number pad carry KeypadModifier and still count as plain arrows; with any
    // other modifier the key is left to the base class.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QFrame::keyPressEvent(event);
        return;
    }
    const int last = int(_rows.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Down:
        // One grid row down is _columns further on. With 5 rows in two columns, index 2 goes to 4,
        // and index 3 is cut from 5 to 4, in the other column. In an empty list last is -1, but
        // set_current() returns before using it.
        set_current(std::min(_current + _columns, last));
        break;
    case Qt::Key_Up:
        set_current(std::max(_current - _columns, 0));
        break;
    case Qt::Key_Right:
        set_current(std::min(_current + 1, last));
        break;
    case Qt::Key_Left:
        set_current(std::max(_current - 1, 0));
        break;
    case Qt::Key_Home:
        set_current(0);
        break;
    case Qt::Key_End:
        set_current(last);
        break;
    case Qt::Key_Delete:
        // The list removes nothing itself, it only asks. On a default row the key does nothing but
        // is still accepted.
        if (_current >= _defaults && _current <= last)
            Q_EMIT remove_requested(_current);
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PlatformList::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    _show_current();
    // Emitted although the index is unchanged, so that the view can bring the row into sight when
    // the focus arrives.
    if (QFrame* row = current_row())
        Q_EMIT current_changed(row);
    // After the list's own focus event: the reader lands on the row.
    _tell_readers();
}

void PlatformList::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    _show_current();
}

bool PlatformList::eventFilter(QObject* watched, QEvent* event)
{
    // The grid may give rows their geometry after _place() has returned, so the ring is refreshed
    // once the current row really moves or changes size.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        if (watched == current_row())
            _show_current();
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A click picks the row as a keyboard user's arrows would.
        const auto it = std::find(_rows.begin(), _rows.end(), watched);
        if (it != _rows.end()) {
            // Focus comes first, because set_current() shows the ring and tells readers only while
            // the list has it. The press is not consumed and still reaches the row.
            setFocus(Qt::MouseFocusReason);
            set_current(int(it - _rows.begin()));
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace ostrafen
