/*
 * Shows the stored log as wrapped lines in a scroll area, laying out a line only when it is
 * painted, measured or pointed at. append stores records with estimated heights and leaves the
 * scroll bar alone; settle then fits the range and repaints. layout_of replaces an estimate with
 * the exact row count, which can shift everything below it, so settle repeats until the visible
 * lines stop changing. Width and font changes go through relayout, which drops the cached layouts
 * and estimates again. Selections are pairs of line and column in the shown text, stamp and icon
 * included.
 */
#include "ui/log/log_view.h"

#include "ui/accessibility.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIODevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace ostrafen {

namespace {

constexpr int GAP = 2 * LogView::LINE_PAD;
// Laid-out lines kept at once; a screenful is a few dozen.
constexpr std::size_t LAYOUT_CACHE = 1024;

// QTextLayout takes time that grows with the square of a run's length to
// break a run with no blank in it when it prefers word boundaries: a line
// of a million such characters froze the window for tens of seconds. A run
// that long fills whole rows either way, so its line wraps anywhere.
constexpr qsizetype LONG_RUN = 2000;

// The run is counted in UTF-16 units and starts again at each blank. One run of 2000 switches the
// whole line to wrapping anywhere, its ordinary words too.
QTextOption::WrapMode wrap_mode_for(QStringView text)
{
    qsizetype run = 0;
    for (QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run >= LONG_RUN)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// The two ends of a selection, first one first.
std::pair<LogView::Pos, LogView::Pos> ordered(const LogView::Pos& a, const LogView::Pos& b)
{
    const bool forward = a.line < b.line || (a.line == b.line && a.col <= b.col);
    return forward ? std::pair(a, b) : std::pair(b, a);
}

} // namespace

LogView::LogView(QWidget* parent, const QTextCharFormat& time_format, const std::map<QString, Look>& looks,
                 const Look& other)
    : QAbstractScrollArea(parent)
    , _time_format(time_format)
{
    // Indices follow the map's order, and the fallback look takes the one after them. LogStore
    // keeps an index in three bits, hence the limit of eight checked below.
    for (const auto& [name, look] : looks) {
        _look_index[name] = std::uint8_t(_looks.size());
        _looks.push_back(look);
    }
    _other_look = std::uint8_t(_looks.size());
    _looks.push_back(other);
    Q_ASSERT(_looks.size() <= std::size_t(LogStore::MAX_LOOKS));

    setViewportMargins(PAD_X, PAD_Y, PAD_X, PAD_Y);
    // With the bar permanently there, the wrap width does not change when the log outgrows the
    // view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Reached by Tab too, to read, scroll and copy with the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    install_accessibility();
    viewport()->setCursor(Qt::IBeamCursor);

    _autoscroll.setInterval(50);
    connect(&_autoscroll, &QTimer::timeout, this, &LogView::autoscroll);
    // Comes last: it sets the row height and character width that the later layout arithmetic
    // divides by or multiplies with.
    font_changed();
}

// Defined where QTextLayout is a complete type, which the unique_ptrs in _layouts need to delete
// their objects.
LogView::~LogView() = default;

const LogView::Look& LogView::look_of(qsizetype i) const
{
    return _looks[_store.look(i)];
}

QString LogView::line_text(qsizetype i) const
{
    return _store.text(i, look_of(i).icon);
}

// The column bounds must match the text LogStore::text builds. With the stamp "12:34:56" and a
// one-unit icon, columns 0 to 10 are time, 11 and 12 icon, and the message starts at 13.
// Continuation lines are message throughout.
QTextCharFormat LogView::format_at(qsizetype i, qsizetype col) const
{
    const Look& look = look_of(i);
    if (_store.is_first(i)) {
        const qsizetype time_end = _store.stamp(i).size() + 3; // "[" stamp "] "
        if (col < time_end)
            return _time_format;
        if (col < time_end + look.icon.size() + 1)
            return look.icon_format;
    }
    return look.message_format;
}

int LogView::wrap_width() const
{
    return std::max(1, viewport()->width());
}

// Treats each character as wide as a '0': 300 characters of 7 pixels in a width of 500 give 4.2,
// so 5 rows. An empty line still takes one row. It uses the width of the last relayout, so lines
// appended since then are estimated on the same basis as the older ones.
std::uint32_t LogView::estimate_rows(std::uint32_t chars) const
{
    const double rows = std::ceil(double(chars) * _char_width / std::max(1, _layout_width));
    return std::uint32_t(std::clamp(rows, 1.0, double(LogStore::MAX_ROWS)));
}

// Gives the line's layout, from the cache or newly built, and records its exact height in the
// store. The pointer holds only until the next call, which may empty the cache. A caller that
// tracks heights has to read rows(i) again afterwards.
QTextLayout* LogView::layout_of(qsizetype i)
{
    if (const auto it = _layouts.find(i); it != _layouts.end())
        return it->second.get();

    const QString text = line_text(i);
    const Look& look = look_of(i);
    QList<QTextLayout::FormatRange> formats;
    qsizetype message_start = 0;
    if (_store.is_first(i)) {
        const qsizetype time_len = _store.stamp(i).size() + 3;
        const qsizetype icon_len = look.icon.size() + 1;
        formats.append({0, int(time_len), _time_format});
        formats.append({int(time_len), int(icon_len), look.icon_format});
        message_start = time_len + icon_len;
    }
    formats.append({int(message_start), int(text.size() - message_start), look.message_format});

    auto layout = std::make_unique<QTextLayout>(text, font());
    QTextOption option;
    option.setWrapMode(wrap_mode_for(text));
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    std::uint32_t rows = 0;
    const int width = wrap_width();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // For the third row, with _row 16, _ascent 13 and a fallback ascent of 15, y is 32 + 13 -
        // 15 = 30, which puts the baseline at 45, the same as for the view's own font.
        line.setLineWidth(width);
        // Every row is one fixed height with its baseline where the view's
        // font puts it, even when a symbol comes from a taller fallback face.
        line.setPosition(QPointF(0, rows * _row + _ascent - line.ascent()));
        ++rows;
    }
    layout->endLayout();
    rows = std::max<std::uint32_t>(rows, 1);
    // The store keeps the measured height after the layout leaves the cache, so rebuilding a
    // layout at the same width normally changes nothing here.
    if (!_store.measured(i) || _store.rows(i) != rows)
        _store.set_rows(i, rows, true);

    // The cache is emptied whole instead of tracking which layouts are oldest; the lines on screen
    // are rebuilt at the next paint.
    if (_layouts.size() >= LAYOUT_CACHE)
        _layouts.clear();
    return _layouts.emplace(i, std::move(layout)).first->second.get();
}

const QTextLayout* LogView::line_layout(qsizetype i)
{
    return layout_of(i);
}

QRectF LogView::line_rect(qsizetype i)
{
    // Laid out first so that the rectangle's height is exact; the lines above it may still count
    // with estimates.
    layout_of(i);
    const qint64 top = _store.top_of(i, _row, GAP) + LINE_PAD;
    return QRectF(0, qreal(top), wrap_width(), qreal(_store.rows(i)) * _row);
}

std::uint8_t LogView::look_for(const QString& level)
{
    // Comparing data pointers avoids a map lookup for runs of one level. _last_level holds a
    // reference to that data, so its address cannot be reused by another string while it is
    // compared.
    if (level.constData() == _last_level.constData() && level.size() == _last_level.size() && !_last_level.isNull())
        return _last_look;
    const auto it = _look_index.find(level);
    _last_level = level;
    _last_look = it != _look_index.end() ? it->second : _other_look;
    return _last_look;
}

// Writes at least one record if there is any, so a message over the byte limit still gets through.
// The limit is tested before each record: with 64 KB allowed and messages of 40 KB, two are
// written, 80 KB in all. Returns the number written.
std::size_t LogView::append(const QString& stamp, LogBatch& records, std::size_t most, qsizetype most_bytes)
{
    const auto estimate = [this](std::uint32_t chars) { return estimate_rows(chars); };
    const std::size_t n = std::min(most, records.size());
    std::size_t i = 0;
    qsizetype bytes = 0;
    while (i < n && (i == 0 || bytes < most_bytes)) {
        const QByteArrayView msg = records.message(i);
        _store.append(stamp, look_for(records.level(i)), msg, estimate);
        bytes += msg.size();
        ++i;
    }
    // Only after the loop: pop_front frees the chunks that the message views point into.
    records.pop_front(i);
    return i;
}

// An empty or short log has a maximum of 0 and so counts as at the end.
bool LogView::at_end() const
{
    const QScrollBar* bar = verticalScrollBar();
    return bar->value() >= bar->maximum();
}

void LogView::clear()
{
    _store.clear();
    // Layouts are keyed by line index; one left behind would show its old text for a new line of
    // the same index.
    _layouts.clear();
    _has_selection = false;
    _dragging = false;
    _autoscroll.stop();
    settle(true);
}

// Lays out the lines in view that have only an estimate, and tells whether any height turned out
// different. True means the total, and so the scroll range, is out of date.
bool LogView::measure_visible()
{
    if (_store.empty())
        return false;
    const qint64 y0 = verticalScrollBar()->value();
    const qint64 y1 = y0 + viewport()->height();
    qint64 top = 0;
    bool changed = false;
    for (qsizetype i = _store.line_at(y0, _row, GAP, &top); i < _store.size() && top < y1; ++i) {
        if (!_store.measured(i)) {
            const std::uint32_t before = _store.rows(i);
            layout_of(i);
            changed = changed || _store.rows(i) != before;
        }
        top += qint64(_store.rows(i)) * _row + GAP;
    }
    return changed;
}

void LogView::settle(bool to_end)
{
    // Setting the range or value below calls scrollContentsBy, which calls settle again; the flag
    // ends that nested call.
    if (_settling)
        return;
    _settling = true;
    // After an append the bar still has its old range, so this comparison tells whether the user
    // was at the end before the new lines came.
    QScrollBar* bar = verticalScrollBar();
    // A view at the end stays there while the end's lines get their exact
    // height: the user who scrolled to the bottom follows new lines.
    to_end = to_end || bar->value() >= bar->maximum();
    // Laying out what comes into view may change the range, which may bring
    // other lines into view; a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        const int visible = viewport()->height();
        const qint64 total = _store.total_height(_row, GAP);
        bar->setPageStep(visible);
        // The value is in pixels and the bar takes an int, so a taller log is cut off at INT_MAX.
        bar->setRange(0, int(std::clamp<qint64>(total - visible, 0, INT_MAX)));
        if (to_end)
            bar->setValue(bar->maximum());
        if (!measure_visible())
            break;
    }
    _settling = false;
    viewport()->update();
}

// Re-estimates every line after a width or font change, then restores the end or the line that was
// at the top. The old heights are needed to find that line, so it is looked up before they are
// replaced.
void LogView::relayout()
{
    QScrollBar* bar = verticalScrollBar();
    const bool at_end = bar->value() >= bar->maximum();
    // Keep the line at the top of the view where it is.
    qint64 top = 0;
    const qsizetype anchor = _store.line_at(bar->value(), _row, GAP, &top);
    const qint64 into = bar->value() - top;

    // estimate_rows reads this width, so it is set before the new estimates are made.
    _layout_width = wrap_width();
    _layouts.clear();
    _store.reestimate([this](std::uint32_t chars) { return estimate_rows(chars); });
    if (at_end || anchor < 0) {
        settle(true);
        return;
    }
    // Holds back the settle that a range change would trigger while the value does not yet point
    // at the anchor line again.
    _settling = true;
    const qint64 total = _store.total_height(_row, GAP);
    bar->setRange(0, int(std::clamp<qint64>(total - viewport()->height(), 0, INT_MAX)));
    layout_of(anchor);
    const qint64 line_height = qint64(_store.rows(anchor)) * _row + GAP;
    // The offset into the line is capped at its new height: 50 pixels into a line that is now 20
    // tall becomes 19, so the view does not slip to the next line.
    bar->setValue(int(std::min<qint64>(_store.top_of(anchor, _row, GAP) + std::min(into, line_height - 1), INT_MAX)));
    _settling = false;
    settle(false);
}

QSize LogView::minimumSizeHint() const
{
    QSize s = QAbstractScrollArea::minimumSizeHint();
    s.setHeight(std::max(s.height(), 2 * PAD_Y + MIN_VISIBLE_LINES * (_row + GAP) + 2 * frameWidth()));
    return s;
}

void LogView::font_changed()
{
    const QFontMetricsF fm(font());
    _row = QFontMetrics(font()).height();
    _ascent = fm.ascent();
    _char_width = fm.horizontalAdvance(QLatin1Char('0'));
    // The wheel and the arrow keys move by whole lines.
    verticalScrollBar()->setSingleStep(_row + GAP);
    updateGeometry(); // the least height follows the line height
    relayout();
}

void LogView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        font_changed();
}

void LogView::resizeEvent(QResizeEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    const bool at_end = bar->value() >= bar->maximum();
    QAbstractScrollArea::resizeEvent(event);
    // Only a new width changes the wrapping. A new height needs just the range fitted, which
    // spares re-estimating the whole log.
    if (wrap_width() != _layout_width)
        relayout();
    else
        settle(at_end);
}

// Repaints instead of moving pixels, then measures the lines that scrolled into view.
void LogView::scrollContentsBy(int, int)
{
    viewport()->update();
    settle(false);
}

void LogView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (_store.empty())
        return;
    const QRect area = event->rect();
    const qint64 value = verticalScrollBar()->value();
    painter.setPen(palette().color(QPalette::Text));

    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const auto [from, to] = ordered(_anchor, _cursor);

    bool changed = false;
    qint64 top = 0;
    for (qsizetype i = _store.line_at(value + area.top(), _row, GAP, &top);
         i < _store.size() && top - value <= area.bottom(); ++i) {
        // Read before layout_of, which may replace the estimate with another count.
        const std::uint32_t rows = _store.rows(i);
        const QTextLayout* layout = layout_of(i);
        changed = changed || _store.rows(i) != rows;
        QList<QTextLayout::FormatRange> selections;
        if (_has_selection && i >= from.line && i <= to.line) {
            const qsizetype start = i == from.line ? from.col : 0;
            const qsizetype end = i == to.line ? to.col : layout->text().size();
            // An empty line inside a selection gets no highlight, as it has no characters to
            // cover.
            if (end > start)
                selections.append({int(start), int(end - start), selected});
        }
        layout->draw(&painter, QPointF(0, qreal(top - value + LINE_PAD)), selections, area);
        top += qint64(_store.rows(i)) * _row + GAP;
    }
    // A line came into view before its height was known: fit the range
    // after this paint.
    if (changed)
        QMetaObject::invokeMethod(this, [this] { settle(false); }, Qt::QueuedConnection);
}

LogView::Pos LogView::end_pos() const
{
    if (_store.empty())
        return {};
    const qsizetype last = _store.size() - 1;
    return {last, line_text(last).size()};
}

// Maps a viewport point to a text position. Points above the log give its start and points below
// it the end, so a drag may leave the view on either side.
LogView::Pos LogView::pos_at(QPoint p)
{
    if (_store.empty())
        return {};
    const qint64 y = qint64(verticalScrollBar()->value()) + p.y();
    if (y < 0)
        return {};
    if (y >= _store.total_height(_row, GAP))
        return end_pos();
    qint64 top = 0;
    const qsizetype i = _store.line_at(y, _row, GAP, &top);
    const QTextLayout* layout = layout_of(i);
    // The clamp sends the padding above the text to the first row and the padding below to the
    // last. With rows of 16 pixels, 40 pixels into the text is row 2, the third.
    const int row = int(std::clamp<qint64>((y - top - LINE_PAD) / _row, 0, layout->lineCount() - 1));
    const QTextLine line = layout->lineAt(row);
    return {i, line.isValid() ? line.xToCursor(p.x()) : 0};
}

// Ends each line with a line break, the last one too, whereas selected_text puts breaks only
// between lines.
QString LogView::all_text() const
{
    QString out;
    for (qsizetype i = 0; i < _store.size(); ++i) {
        out += line_text(i);
        out += QLatin1Char('\n');
    }
    return out;
}

// Encodes and writes in pieces of about 1 MB, so the whole log is not held as one more string. An
// `edit`, when set, gets each shown line without its line break and returns what is written
// instead.
void LogView::write_utf8(QIODevice& out, const std::function<QString(const QString&)>& edit) const
{
    constexpr qsizetype CHUNK = qsizetype(1) << 20;
    QByteArray buffer;
    buffer.reserve(CHUNK + 4096);
    for (qsizetype i = 0; i < _store.size(); ++i) {
        buffer += (edit ? edit(line_text(i)) : line_text(i)).toUtf8();
        buffer += '\n';
        if (buffer.size() >= CHUNK) {
            out.write(buffer);
            buffer.clear();
        }
    }
    out.write(buffer);
}

QString LogView::selected_text() const
{
    if (!_has_selection)
        return {};
    const auto [from, to] = ordered(_anchor, _cursor);
    QString out;
    for (qsizetype i = from.line; i <= to.line; ++i) {
        const QString text = line_text(i);
        const qsizetype start = i == from.line ? from.col : 0;
        const qsizetype end = i == to.line ? to.col : text.size();
        if (i > from.line)
            out += QLatin1Char('\n');
        out += QStringView(text).mid(start, end - start);
    }
    return out;
}

// Without a selection both ends are the cursor, an empty range.
std::pair<LogView::Pos, LogView::Pos> LogView::selection() const
{
    if (!_has_selection)
        return {_cursor, _cursor};
    return ordered(_anchor, _cursor);
}

// Both positions must name stored lines: copying reads the lines by index without a bounds check.
void LogView::set_selection(Pos anchor, Pos cursor)
{
    _anchor = anchor;
    _cursor = cursor;
    _has_selection = !(anchor == cursor);
    viewport()->update();
}

void LogView::copy() const
{
    if (_has_selection)
        QGuiApplication::clipboard()->setText(selected_text());
}

// The end is fixed at the present last line; lines logged later are not part of the selection.
void LogView::select_all()
{
    if (_store.empty())
        return;
    _anchor = {};
    _cursor = end_pos();
    _has_selection = true;
    viewport()->update();
}

void LogView::drag_to(QPoint p)
{
    // Kept for autoscroll, which repeats the drag from here while the mouse is held still outside
    // the view.
    _drag_point = p;
    _cursor = pos_at(p);
    _has_selection = !(_cursor == _anchor);
    viewport()->update();
}

void LogView::autoscroll()
{
    QScrollBar* bar = verticalScrollBar();
    const int h = viewport()->height();
    // The distance outside the view is the step for each 50 ms tick: 30 pixels below the bottom
    // scrolls by 30, 12 above the top by -12.
    const int beyond = _drag_point.y() < 0 ? _drag_point.y() : std::max(0, _drag_point.y() - h);
    bar->setValue(bar->value() + beyond);
    // After scrolling, the same point lies over other text, so this extends the selection to it.
    drag_to(_drag_point);
}

void LogView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Both ends start at the press; the selection appears once a drag separates them.
    _anchor = _cursor = pos_at(event->position().toPoint());
    _has_selection = false;
    _dragging = true;
    viewport()->update();
}

void LogView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dragging)
        return;
    const QPoint p = event->position().toPoint();
    drag_to(p);
    if (p.y() < 0 || p.y() >= viewport()->height())
        _autoscroll.start();
    else
        _autoscroll.stop();
}

void LogView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_dragging)
        return;
    _dragging = false;
    _autoscroll.stop();
    // The X11 primary selection, where the system has one.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (_has_selection && clipboard->supportsSelection())
        clipboard->setText(selected_text(), QClipboard::Selection);
}

void LogView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    const Qt::FocusReason r = event->reason();
    // A mouse click also brings focus but is not reported as keyboard focus. Losing focus reports
    // false whatever the reason.
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason)
        Q_EMIT keyboard_focus(true);
}

void LogView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    Q_EMIT keyboard_focus(false);
}

void LogView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
    } else if (event == QKeySequence::SelectAll) {
        select_all();
        event->accept();
    } else {
        // Other keys go to the base class, which scrolls on the arrow and page keys.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace ostrafen
