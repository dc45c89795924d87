#include "app/window_fit.h"

#include <QScreen>
#include <QWidget>

namespace ostrafen {

WindowSizes window_sizes(QSize available)
{
    if (!available.isValid() || available.isEmpty())
        return {START_SIZE, MINIMUM_SIZE};
    return {START_SIZE.boundedTo(available), MINIMUM_SIZE.boundedTo(available)};
}

QSize available_area(const QWidget* window)
{
    const QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen->availableGeometry().size() : QSize();
}

} // namespace ostrafen
