#pragma once
// The rows of the platform list, in one column or, where the window is
// short, in two (row by row: Discord beside Roblox, Epic Games beside
// Steam, …), so that every verdict stays in sight. The list is one stop of
// the Tab order: the arrow keys move a current row (marked by a ring while
// the list has the focus) and tell screen readers which row that is, and
// the Delete key asks for the current custom row to be removed.

#include <QFrame>

#include <vector>

class QGridLayout;

namespace ostrafen {

class PlatformList : public QFrame {
    Q_OBJECT
public:
    explicit PlatformList(QWidget* parent = nullptr);

    // Lays out `rows` (children of this list, in list order); the first
    // `defaults` of them cannot be removed. The current row stays at its
    // index where it still exists.
    void set_rows(const std::vector<QFrame*>& rows, int defaults);
    const std::vector<QFrame*>& rows() const { return _rows; }

    void set_columns(int columns);
    int columns() const { return _columns; }
    // Grid rows that `count` entries take in `columns` columns.
    static int grid_rows(int count, int columns);

    int current() const { return _current; }
    QFrame* current_row() const;
    void set_current(int index);
    // True when the row is the current one and the list has the focus: what
    // a screen reader is told is focused.
    bool row_has_focus(const QWidget* row) const;

Q_SIGNALS:
    // The current row moved: the view around the list shows it.
    void current_changed(QWidget* row);
    // Delete on the custom row at `index`.
    void remove_requested(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _place();
    void _show_current();
    void _tell_readers();

    QGridLayout* _grid;
    QWidget* _ring;
    std::vector<QFrame*> _rows;
    int _defaults = 0;
    int _columns = 1;
    int _current = 0;
};

} // namespace ostrafen
