/*
 * Shows a service state as a painted lamp. set_status picks the colour and then either settles on
 * a steady look or enters _blink, which restarts its own single-shot timer until another status
 * stops it. Both paths only store the _glow and _oval colours and ask for a repaint; paintEvent
 * draws from those two.
 */
#include "ui/kit/status_led.h"

#include "engine/collaborators.h"
#include "ui/accessibility.h"
#include "ui/kit/palette.h"

#include <QPainter>

namespace ostrafen {

const std::map<QString, QColor> StatusLED::STATUS_COLORS = {
    {ServiceState::RUNNING, C::green},        {ServiceState::STOPPED, C::red},
    {ServiceState::STARTING, C::amber},       {ServiceState::STOPPING, C::amber},
    {ServiceState::NOT_INSTALLED, C::txt_lo}, {ServiceState::UNKNOWN, C::txt_lo},
};

StatusLED::StatusLED(QWidget* parent, int size)
    : QWidget(parent)
    , _size(size)
    , _color(C::txt_lo)
    , _glow{QColor(), QColor()}
    , _oval{C::txt_lo, QColor()}
{
    setFixedSize(size + 6, size + 6);
    setFocusPolicy(Qt::NoFocus);
    _blink_job.setSingleShot(true);
    _blink_job.setInterval(BLINK_MS);
    connect(&_blink_job, &QTimer::timeout, this, &StatusLED::_blink);
}

void StatusLED::set_status(const QString& status)
{
    const auto it = STATUS_COLORS.find(status);
    _color = it != STATUS_COLORS.end() ? it->second : C::txt_lo;
    // Ends a running blink cycle first, or a pending timeout would go on blinking over a steady
    // state.
    _blink_job.stop();
    const bool changed = status != _status;
    _status = status;
    if (changed)
        name_changed(this);
    if (status == ServiceState::STARTING || status == ServiceState::STOPPING)
        _blink();
    else
        _steady();
}

void StatusLED::_blink()
{
    // The phase carries over between states, as _steady leaves it alone. It starts out true, so
    // the first blink step of a new lamp is the dark one.
    _blink_state = !_blink_state;
    if (_blink_state) {
        _oval = {_color, QColor()};
        _glow = {_color, _color};
    } else {
        _oval = {C::bg2, QColor()};
        _glow = {QColor(), QColor()};
    }
    update();
    _blink_job.start();
}

void StatusLED::_steady()
{
    _oval = {_color, QColor()};
    _glow = {_color, _color};
    update();
}

void StatusLED::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto draw = [&p](const Oval& o, const QRectF& box) {
        p.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
        p.setPen(o.outline.isValid() ? QPen(o.outline, 1.0) : QPen(Qt::NoPen));
        p.drawEllipse(box);
    };
    // For size 14 the widget is 20 px square, the glow's box runs from 0.5 to 18.5 and the lamp's
    // from 3 to 17.
    draw(_glow, QRectF(0.5, 0.5, _size + 4, _size + 4));
    draw(_oval, QRectF(3, 3, _size, _size));
}

} // namespace ostrafen
