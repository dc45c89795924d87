#pragma once
// The automatic mode finder's part of the platform card: its button (under
// the test button, as wide), the progress line and, after a search, the
// result table — each mode, how many of the blocked entries it opened, and
// a mark on the best one.

#include "probe/mode_finder.h"

#include <QFrame>

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;

namespace ostrafen {

class ModernButton;
class WrapLabel;

class FinderPanel : public QFrame {
    Q_OBJECT
public:
    // One drawn row of the result table.
    struct Row {
        QLabel* mark = nullptr;
        QLabel* name = nullptr;
        QLabel* count = nullptr;
    };

    // `command` is the button's: start, or cancel while running.
    FinderPanel(QWidget* parent, std::function<void()> command);

    // The button reads "İptal" while a search runs.
    void set_running(bool running);
    // Shows the progress line (hides the old table when a search starts).
    void show_progress(const QString& text);
    // Draws the result table of a finished search; none after a search that
    // found nothing blocked, or no block it could confirm.
    void show_result(const FinderSummary& summary);

    ModernButton* _finder_btn = nullptr;
    WrapLabel* _finder_progress = nullptr;
    QFrame* _finder_table = nullptr;
    std::vector<Row> _rows;

private:
    void _clear_table();

    QGridLayout* _grid = nullptr;
};

} // namespace ostrafen
