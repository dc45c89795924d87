/*
 * Keeps a window, frame included, inside the usable part of its screen. The free functions do the
 * arithmetic on sizes and rectangles; the fitter feeds them the live window's geometry and applies
 * the result. Construction sets a start size without counting the frame, and later show, move and
 * screen-change events lead to the full correction.
 */
#include "app/window_fit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ostrafen {

WindowSizes window_sizes(QSize available, QMargins frame)
{
    if (!available.isValid() || available.isEmpty())
        return {START_SIZE, MINIMUM_SIZE};
    // At least 1 x 1 stays even if the frame exceeds the area. With 1280 x 720 available and a
    // frame of 8 left, right and bottom and 31 on top, the room is 1264 x 681: the start size
    // becomes 1264 x 681, the minimum 1180 x 681.
    const QSize room = available.shrunkBy(frame).expandedTo(QSize(1, 1));
    return {START_SIZE.boundedTo(room), MINIMUM_SIZE.boundedTo(room)};
}

QRect available_geometry(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen->availableGeometry() : QRect();
}

QSize available_area(const QWidget* window)
{
    const QRect area = available_geometry(window);
    return area.isValid() ? area.size() : QSize();
}

QRect fitted_geometry(const QRect& client, const QMargins& frame, const QRect& available)
{
    if (!available.isValid() || available.isEmpty())
        return client;
    QRect outer = client.marginsAdded(frame);
    outer.setSize(outer.size().boundedTo(available.size()));
    if (outer.right() > available.right())
        outer.moveRight(available.right());
    if (outer.bottom() > available.bottom())
        outer.moveBottom(available.bottom());
    if (outer.left() < available.left())
        outer.moveLeft(available.left());
    if (outer.top() < available.top())
        outer.moveTop(available.top());
    return outer.marginsRemoved(frame);
}

WindowFitter::WindowFitter(QWidget* window, AreaFn area)
    : QObject(window)
    , _window(window)
    , _area(std::move(area))
{
    const QRect available = _area ? _area(_window) : QRect();
    _window->resize(window_sizes(available.size()).start);
    _window->installEventFilter(this);
}

void WindowFitter::fit()
{
    const QRect available = _area ? _area(_window) : QRect();
    // Resizing or moving below can deliver a Move event back to the filter while _fitted_frame
    // still holds the old value; the flag stops that nested call.
    if (!available.isValid() || _fitting)
        return;
    const QWindow* handle = _window->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    _fitting = true;
    const WindowSizes sizes = window_sizes(available.size(), frame);
    // Lowered before the resize, because Qt does not shrink a widget below its minimum size.
    if (_window->minimumSize().width() > sizes.minimum.width() ||
        _window->minimumSize().height() > sizes.minimum.height())
        _window->setMinimumSize(_window->minimumSize().boundedTo(sizes.minimum));
    if (_window->isVisible() && !_window->isMaximized() && !_window->isFullScreen()) {
        const QRect now = _window->geometry();
        const QRect fitted = fitted_geometry(now, frame, available);
        if (fitted.size() != now.size())
            _window->resize(fitted.size());
        // QWidget::move() places the frame's corner while geometry() describes the client area, so
        // a client corner at 8, 31 inside that frame means moving to 0, 0.
        if (fitted.topLeft() != now.topLeft())
            _window->move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
    }
    _fitted_frame = frame;
    _fitting = false;
}

bool WindowFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _window) {
        switch (event->type()) {
        case QEvent::Show:
            fit();
            break;
        // A window manager frames the window after it shows and moves it
        // into the frame: the frame's size is known from then on.
        case QEvent::Move:
        case QEvent::ScreenChangeInternal: {
            const QWindow* handle = _window->windowHandle();
            // Comparing frames lets ordinary drags pass without a refit.
            if (event->type() == QEvent::ScreenChangeInternal || (handle && handle->frameMargins() != _fitted_frame))
                fit();
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ostrafen
