#pragma once
// The automatic mode finder's part of the platform card: its button (under
// the test button, as wide), the progress while a search runs and, after
// it, the result line (the verdict and what is still blocked) and the
// result table — each mode, how many of the blocked entries it opened, a
// mark on the best one, and the modes the search did not need to try.

#include "probe/mode_finder.h"

#include <QFrame>

#include <functional>
#include <vector>

class QGridLayout;
class QLabel;

namespace ostrafen {

class FinderProgress;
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

    // `command` is the button's: start, or cancel while running. `now_ms`
    // is the progress estimate's clock (see FinderProgress).
    FinderPanel(QWidget* parent, std::function<void()> command, std::function<qint64()> now_ms = {});

    // The button reads "İptal" while a search runs, and the progress shows
    // in place of the last result.
    void set_running(bool running);
    // What the search does now; once it has ended, how it ended (a cancel,
    // a refusal, the verdict), on the result line.
    void show_progress(const QString& text);
    void show_step(int done, int total);
    // Draws the result table of a finished search; none after a search that
    // found nothing blocked, or no block it could confirm.
    void show_result(const FinderSummary& summary);
    // The last search's result as plain text (FinderSummary::report), for
    // a problem report; empty before the first.
    QString last_result_text() const { return _last_report; }

    ModernButton* _finder_btn = nullptr;
    FinderProgress* _finder_progress = nullptr;
    WrapLabel* _finder_result = nullptr;
    QFrame* _finder_table = nullptr;
    std::vector<Row> _rows;

private:
    void _clear_table();

    QGridLayout* _grid = nullptr;
    bool _running = false;
    QString _last_report;
};

} // namespace ostrafen
