#pragma once
// The live log's text view: read-only, mouse-selectable, word-wrapped, with
// no limit on its lines. Only the lines on screen are laid out and painted,
// so writing a hundred thousand records costs about as much as storing them,
// and a million fit in far less memory than a rich-text document would take.
//
// Lines not yet laid out at the current width count with an estimate of
// their wrapped rows (from their length in the fixed-pitch font) and get
// their exact height once they come into view; the lines at the end are
// always exact, so scrolling to the end lands on the last line.

#include "ui/log/log_queue.h"
#include "ui/log/log_store.h"

#include <QAbstractScrollArea>
#include <QTextCharFormat>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QIODevice;
class QTextLayout;

namespace ostrafen {

class LogView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // 3 px above and below every logical line, none between its rows.
    static constexpr int LINE_PAD = 3;
    static constexpr int PAD_X = 14;
    static constexpr int PAD_Y = 10;
    // Lines the view keeps in sight when the window is short.
    static constexpr int MIN_VISIBLE_LINES = 3;

    // How a level draws the first line of its records: its icon and the
    // formats of the icon and of the message.
    struct Look {
        QString icon;
        QTextCharFormat icon_format;
        QTextCharFormat message_format;
    };

    // `looks` by level name; a level outside them is drawn with `other`.
    LogView(QWidget* parent, const QTextCharFormat& time_format, const std::map<QString, Look>& looks,
            const Look& other);
    ~LogView() override;

    // Tall enough for MIN_VISIBLE_LINES one-row lines.
    QSize minimumSizeHint() const override;

    // Stores records from the front of `records` with the time stamp
    // `stamp` and drops them from it: at most `most` records, and none more
    // once `most_bytes` of text are stored (always at least one). Returns
    // how many. Nothing is laid out or scrolled until scroll_to_end() or
    // keep_place(), so a drain that stores in several steps pays for that
    // once.
    std::size_t append(const QString& stamp, LogBatch& records, std::size_t most = SIZE_MAX,
                       qsizetype most_bytes = PTRDIFF_MAX);
    // The view shows the last line (also when everything fits).
    bool at_end() const;
    // Lays out what the end shows and scrolls there.
    void scroll_to_end() { settle(true); }
    // Takes in lines stored since, keeping the view where it is.
    void keep_place() { settle(false); }
    void clear();

    // A place in the text: a logical line and a UTF-16 offset within it.
    struct Pos {
        qsizetype line = 0;
        qsizetype col = 0;
        friend bool operator==(const Pos&, const Pos&) = default;
    };

    qsizetype line_count() const { return _store.size(); }
    // A logical line as shown, e.g. "[09:05:07] ℹ mesaj".
    QString line_text(qsizetype i) const;
    // The format the character at `col` of line `i` is drawn with.
    QTextCharFormat format_at(qsizetype i, qsizetype col) const;
    // Where line `i`'s rows lie in the scrolled content (without the space
    // above and below it); lays the line out.
    QRectF line_rect(qsizetype i);
    // The line laid out at the current width.
    const QTextLayout* line_layout(qsizetype i);
    // Height of one wrapped row.
    int row_height() const { return _row; }

    // Every line as shown, each ended by "\n".
    QString all_text() const;
    // The same as UTF-8 into `out`, a line at a time through `edit` when
    // given; memory stays small however long the log.
    void write_utf8(QIODevice& out, const std::function<QString(const QString&)>& edit = {}) const;

    QString selected_text() const;
    // The selection, its first end first; both ends alike without one.
    std::pair<Pos, Pos> selection() const;
    void set_selection(Pos anchor, Pos cursor);
    Pos cursor_pos() const { return _cursor; }
    // Copies the selection to the clipboard (Ctrl+C).
    void copy() const;
    void select_all();
    // The place under a point of the viewport.
    Pos pos_at(QPoint viewport_point);

Q_SIGNALS:
    // The focus came from the keyboard (true) or went (false): the owner
    // shows it around the view.
    void keyboard_focus(bool shown);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const Look& look_of(qsizetype i) const;
    std::uint8_t look_for(const QString& level);
    QTextLayout* layout_of(qsizetype i);
    std::uint32_t estimate_rows(std::uint32_t chars) const;
    int wrap_width() const;
    // Fits the scroll range to the content and lays out what is on screen,
    // until the two agree; `to_end` keeps the view at the end.
    void settle(bool to_end);
    bool measure_visible();
    void relayout();
    void font_changed();
    void drag_to(QPoint viewport_point);
    void autoscroll();
    Pos end_pos() const;

    LogStore _store;
    QTextCharFormat _time_format;
    std::vector<Look> _looks; // the levels' looks, then the other levels' one
    std::map<QString, std::uint8_t> _look_index;
    std::uint8_t _other_look = 0;
    // The level looked up last, kept alive so that its text cannot be freed
    // and its address reused: records of one level come in runs.
    QString _last_level;
    std::uint8_t _last_look = 0;

    int _row = 1;
    qreal _ascent = 0;
    qreal _char_width = 1;
    int _layout_width = -1;
    std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> _layouts;
    bool _settling = false;

    bool _has_selection = false;
    bool _dragging = false;
    Pos _anchor;
    Pos _cursor;
    QPoint _drag_point;
    QTimer _autoscroll;
};

} // namespace ostrafen
