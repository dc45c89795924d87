#pragma once
// Small helpers shared by the widget tests.

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QWidget>

namespace ostrafen::testing {

inline void send_enter(QWidget* w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
}

inline void send_leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// The colour of one pixel of what `w` draws.
inline QColor pixel(QWidget* w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

} // namespace ostrafen::testing
