#pragma once
// The mouse-wheel rule of every scrolling view of the panel: an event
// scrolls by -delta / 120 units, truncated toward zero; a unit is a tenth of
// the visible height; the view stays within its content.

#include <QObject>

class QAbstractScrollArea;
class QWidget;

namespace ostrafen {

// Units for a wheel delta (120 per notch, positive away from the user).
int wheel_steps(int delta);

// The new scroll position for a wheel delta, clamped to [minimum, maximum].
int wheel_scroll_value(int value, int delta, int visible_height, int minimum, int maximum);

// Scrolls `area` vertically for a wheel delta by the rule above. Returns
// true when the position changed.
bool wheel_scroll(QAbstractScrollArea* area, int delta);

// Routes wheel events over a widget tree to one scroll area: bind() installs
// it on a widget and on every widget beneath it (again on every call, so
// widgets added since are covered). Wheel events it sees scroll the area
// and go no further.
class WheelScroller : public QObject {
    Q_OBJECT
public:
    explicit WheelScroller(QAbstractScrollArea* area);

    void bind(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractScrollArea* _area;
};

} // namespace ostrafen
