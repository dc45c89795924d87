#pragma once
// The main window's start and minimum sizes, kept within the screen it opens
// on: with per-monitor DPI awareness 1180 x 760 logical pixels can be more
// than a scaled screen holds (1770 x 1140 at 150 %).

#include <QSize>

class QWidget;

namespace ostrafen {

inline constexpr QSize START_SIZE(1340, 850);
inline constexpr QSize MINIMUM_SIZE(1180, 760);

struct WindowSizes {
    QSize start;
    QSize minimum;
};

// START_SIZE and MINIMUM_SIZE, each side cut to `available` where it is smaller; an
// invalid `available` (no screen known) cuts nothing.
WindowSizes window_sizes(QSize available);

// The available area (without task bar and docks) of the screen `window`
// opens on, or an invalid size when there is none.
QSize available_area(const QWidget* window);

} // namespace ostrafen
