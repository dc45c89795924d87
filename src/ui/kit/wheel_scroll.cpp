/*
 * Turns wheel deltas into scroll bar positions. WheelScroller catches wheel events as an event
 * filter and passes their vertical delta to wheel_scroll, which moves the bar to the position
 * worked out by wheel_scroll_value.
 */
#include "ui/kit/wheel_scroll.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace ostrafen {

int wheel_steps(int delta)
{
    return -delta / 120; // integer division truncates toward zero
}

int wheel_scroll_value(int value, int delta, int visible_height, int minimum, int maximum)
{
    // Multiplies before dividing to keep precision: value 200, delta -120 and height 455 give 200
    // + 1 * 455 / 10 = 245.
    const int target = value + wheel_steps(delta) * visible_height / 10;
    // std::clamp needs its upper bound to be no less than the lower one, which the max ensures.
    return std::clamp(target, minimum, std::max(minimum, maximum));
}

bool wheel_scroll(QAbstractScrollArea* area, int delta)
{
    QScrollBar* bar = area->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(
        wheel_scroll_value(before, delta, area->viewport()->height(), bar->minimum(), bar->maximum()));
    return bar->value() != before;
}

WheelScroller::WheelScroller(QAbstractScrollArea* area)
    : QObject(area)
    , _area(area)
{
    bind(area);
}

void WheelScroller::bind(QWidget* root)
{
    // installEventFilter drops an earlier copy of the same filter first, so
    // binding a widget again is harmless.
    root->installEventFilter(this);
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* w : children)
        w->installEventFilter(this);
}

bool WheelScroller::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto* we = static_cast<QWheelEvent*>(event);
    wheel_scroll(_area, we->angleDelta().y());
    // Consumed even when the area is already at its limit.
    return true;
}

} // namespace ostrafen
