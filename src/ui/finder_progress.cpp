/*
 * Draws a search's progress as a bar, a step line with the time left, and a line of free text.
 * begin() stores the start time and empties the bar; each set_step then measures the time since
 * that start and has finder_time_left turn it into an estimate. begin() must therefore come before
 * the first set_step of every search. The free text is separate and begin() leaves it alone.
 */
#include "ui/finder_progress.h"

#include "probe/finder_texts.h"
#include "probe/mode_finder.h"
#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/palette.h"
#include "ui/kit/wrap_label.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <memory>

namespace ostrafen {

namespace {

constexpr int TEXT_WRAP = 440;
constexpr int BAR_HEIGHT = 6;

} // namespace

FinderProgress::FinderProgress(QWidget* parent, Clock now_ms)
    : QFrame(parent)
    , _now(std::move(now_ms))
{
    // The timer is held by a shared pointer because std::function needs a copyable callable;
    // copies of the lambda then read the same running timer.
    if (!_now) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        _now = [timer] { return timer->elapsed(); };
    }
    set_bg(this, C::bg2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(3);

    _bar = new QProgressBar(this);
    _bar->setTextVisible(false);
    _bar->setFixedHeight(BAR_HEIGHT);
    _bar->setAccessibleName(FinderText::PROGRESS_NAME);
    _bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                       "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                            .arg(C::css(C::bg4), C::css(C::cyan)));
    layout->addWidget(_bar);

    _step = make_label(this, QString(), ui_font(9, true), C::cyan, C::bg2);
    layout->addWidget(_step);
    _text = new WrapLabel(this, QString(), ui_font(9), C::txt_mid, C::bg2, TEXT_WRAP);
    layout->addWidget(_text);
}

void FinderProgress::begin()
{
    _started = _now();
    // A range of 0 to 0 would make QProgressBar show its busy animation, so an empty bar needs a
    // maximum above zero.
    _bar->setRange(0, 1);
    _bar->setValue(0);
    _step->clear();
}

void FinderProgress::set_step(int done, int total)
{
    using std::chrono::milliseconds;
    // The range goes first because QProgressBar ignores a value outside its current range.
    _bar->setRange(0, total);
    _bar->setValue(done);
    const milliseconds left = finder_time_left(milliseconds(_now() - _started), done, total);
    // Rounded up: "0 sn" would read as done.
    const qint64 seconds = (left.count() + 999) / 1000;
    // done counts finished steps, so the one under way is done + 1. With done = 2, total = 7 and
    // 1200 ms left, the arguments are 3, 7 and (1200 + 999) / 1000 = 2.
    _step->setText(FinderText::PROGRESS_STEP.arg(done + 1).arg(total).arg(seconds));
    _bar->setAccessibleDescription(_step->text());
}

void FinderProgress::set_text(const QString& text)
{
    _text->setText(text);
}

} // namespace ostrafen
