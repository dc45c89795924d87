#pragma once
// The main window's start and minimum sizes, kept within the screen it opens
// on: with per-monitor DPI awareness 1180 x 760 logical pixels can be more
// than a scaled screen holds (1770 x 1140 at 150 %), and the title bar a
// window manager adds comes on top of them.

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace ostrafen {

inline constexpr QSize START_SIZE(1340, 850);
inline constexpr QSize MINIMUM_SIZE(1180, 760);

struct WindowSizes {
    QSize start;
    QSize minimum;
};

// START_SIZE and MINIMUM_SIZE, each side cut to `available` less the
// window's `frame` where it is smaller; an invalid `available` (no screen
// known) cuts nothing.
WindowSizes window_sizes(QSize available, QMargins frame = {});

// The available area (without task bar and docks) of the screen `window`
// opens on, or an invalid size when there is none.
QSize available_area(const QWidget* window);
QRect available_geometry(const QWidget* window);

// Where a window of client geometry `client` with `frame` around it goes so
// that the frame lies inside `available`: made smaller where it is too big,
// then moved in. An invalid `available` changes nothing.
QRect fitted_geometry(const QRect& client, const QMargins& frame, const QRect& available);

// Keeps a top-level window inside its screen's available area, its frame
// included: sets the start size before it shows, and once the frame is known
// (after the window manager has framed it) lowers the minimum size and
// shrinks and moves the window where it would not fit. A window that fits
// is left exactly as it is.
class WindowFitter : public QObject {
    Q_OBJECT
public:
    using AreaFn = std::function<QRect(const QWidget* window)>;

    explicit WindowFitter(QWidget* window, AreaFn area = &available_geometry);

    // Applies the sizes for the current frame and area now.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _window;
    AreaFn _area;
    QMargins _fitted_frame;
    bool _fitting = false;
};

} // namespace ostrafen
