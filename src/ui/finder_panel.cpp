/*
 * Shows one mode search from start to verdict in a column of button, progress, result line and
 * table. set_running switches between the two states: starting clears the old result and shows the
 * progress, ending hides the progress. _running then decides where show_progress writes, so a
 * closing message must come after set_running(false) to reach the result line. show_result fills
 * the line and, when blocked entries were confirmed, rebuilds the table from scratch.
 */
#include "ui/finder_panel.h"

#include "probe/finder_texts.h"
#include "ui/finder_progress.h"
#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"
#include "ui/kit/wrap_label.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ostrafen {

namespace T = FinderText;

namespace {

constexpr int RESULT_WRAP = 440;
// Modes per column of the table: two columns keep the card short enough
// that the log under it keeps its room.
constexpr int ROWS_PER_COLUMN = 4;
// The table puts groups of these cells side by side, so group g starts at grid column 4 * g.
constexpr int CELLS_PER_MODE = 4; // mark, name, count, gap

} // namespace

FinderPanel::FinderPanel(QWidget* parent, std::function<void()> command, std::function<qint64()> now_ms)
    : QFrame(parent)
{
    set_bg(this, C::bg2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    _finder_btn = new ModernButton(this, T::BUTTON, std::move(command), QStringLiteral("ghost"), T::BUTTON_ICON);
    layout->addWidget(_finder_btn);

    _finder_progress = new FinderProgress(this, std::move(now_ms));
    _finder_progress->hide();
    layout->addWidget(_finder_progress);
    _finder_result = new WrapLabel(this, QString(), ui_font(9, true), C::txt_mid, C::bg2, RESULT_WRAP, 2, 4);
    _finder_result->hide();
    layout->addWidget(_finder_result);

    _finder_table = new RingFrame(this, C::bg3, C::border);
    _grid = new QGridLayout(_finder_table);
    _grid->setContentsMargins(10, 6, 10, 6);
    _grid->setHorizontalSpacing(8);
    _grid->setVerticalSpacing(2);
    _grid->setColumnStretch(1, 1);
    // The name cells are columns 1 and 1 + 4 = 5, and they share the spare width equally.
    _grid->setColumnStretch(1 + CELLS_PER_MODE, 1);
    // Column 3 is the gap between the two groups; no widget of a mode is placed there, so it needs
    // a minimum width to exist.
    _grid->setColumnMinimumWidth(CELLS_PER_MODE - 1, 12);
    _finder_table->hide();
    layout->addWidget(_finder_table);
}

// On a start the progress is reset by begin() before it becomes visible, so the last search's step
// is not seen. On an end the result line stays hidden until show_progress or show_result fills it.
void FinderPanel::set_running(bool running)
{
    _finder_btn->set_text(running ? T::CANCEL : T::BUTTON, running ? T::CANCEL_ICON : T::BUTTON_ICON);
    _finder_btn->set_style(running ? QStringLiteral("danger") : QStringLiteral("ghost"));
    _running = running;
    if (running) {
        _clear_table();
        _finder_result->hide();
        _finder_progress->begin();
    }
    _finder_progress->setVisible(running);
}

// While running the text goes to the progress widget; otherwise to the result line in the neutral
// colour, where an empty text hides the line.
void FinderPanel::show_progress(const QString& text)
{
    if (_running) {
        _finder_progress->set_text(text);
        return;
    }
    _finder_result->setText(text);
    set_fg(_finder_result, C::txt_mid);
    _finder_result->setVisible(!text.isEmpty());
}

void FinderPanel::show_step(int done, int total)
{
    _finder_progress->set_step(done, total);
}

// takeAt hands over the layout item but not its widget, so both are deleted here. That includes
// the title label, which _rows does not hold. _rows is emptied first because its pointers are
// about to dangle.
void FinderPanel::_clear_table()
{
    _rows.clear();
    while (QLayoutItem* item = _grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    _finder_table->hide();
}

// The report and the result line are set before the early return, so a search without a table
// still leaves its verdict and its plain text.
void FinderPanel::show_result(const FinderSummary& summary)
{
    _clear_table();
    using K = FinderSummary::Kind;
    _last_report = summary.report();
    _finder_result->setText(summary.text());
    set_fg(_finder_result, summary.kind == K::found || summary.kind == K::nothing_blocked ? C::green : C::amber);
    _finder_result->show();
    // Without a confirmed block there is nothing to rank the modes by.
    if (summary.modes.isEmpty() || summary.kind == K::nothing_blocked || summary.kind == K::no_connection
        || summary.kind == K::not_reproduced)
        return;
    const QFont font = ui_font(9);
    const QFont bold = ui_font(9, true);
    // Spans 2 * 4 - 1 = 7 columns, 0 to 6: both groups without a gap after the second.
    _grid->addWidget(make_label(_finder_table, T::TABLE_TITLE, bold, C::txt_mid, C::bg3), 0, 0, 1,
                     2 * CELLS_PER_MODE - 1);
    const QString blocked = QString::number(summary.blocked.size());
    for (const FinderModeResult& m : summary.modes) {
        // Compared by the mode's own index, not its place in the list; if no index matches, no row
        // is marked.
        const bool best = m.index == summary.best;
        // Green for the best mode, bright for one that opened at least one entry, dim for one that
        // opened none.
        const QColor fg = best ? C::green : (m.opened > 0 ? C::txt_hi : C::txt_lo);
        // The order matters: an untried mode is caught before engine_ran is looked at, and a count
        // such as 3/5 appears only if the engine ran.
        const QString count = !m.tried          ? T::TABLE_UNTRIED
                              : !m.engine_ran ? T::TABLE_FAILED
                                              : QString::number(m.opened) + QLatin1Char('/') + blocked;
        Row row;
        row.mark = make_label(_finder_table, best ? T::BEST_MARK : QString(), bold, C::green, C::bg3);
        row.name = make_label(_finder_table, m.isim, best ? bold : font, fg, C::bg3);
        row.count = make_label(_finder_table, count, best ? bold : font,
                               !m.tried ? C::txt_lo : m.engine_ran ? fg : C::red, C::bg3);
        row.count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int n = int(_rows.size());
        // Fills downwards, then across, with row 0 kept for the title. The sixth mode has n = 5,
        // so r = 5 % 4 + 1 = 2 and c = 5 / 4 * 4 = 4. The title span and column stretches are set
        // for two groups, that is eight modes.
        const int r = n % ROWS_PER_COLUMN + 1;
        const int c = n / ROWS_PER_COLUMN * CELLS_PER_MODE;
        _grid->addWidget(row.mark, r, c);
        _grid->addWidget(row.name, r, c + 1);
        _grid->addWidget(row.count, r, c + 2);
        _rows.push_back(row);
    }
    _finder_table->show();
}

} // namespace ostrafen
