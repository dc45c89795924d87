#pragma once
// The round status lamp: a glow oval under a lamp oval. Steady in the
// state's colour, or blinking every 600 ms while the service is starting or
// stopping.

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <map>

namespace ostrafen {

class StatusLED : public QWidget {
    Q_OBJECT
public:
    static constexpr int BLINK_MS = 600;
    // Service state -> lamp colour; a state the table lacks gets txt_lo.
    static const std::map<QString, QColor> STATUS_COLORS;

    // An oval item: no fill / no outline is an invalid colour.
    struct Oval {
        QColor fill;
        QColor outline;
    };

    explicit StatusLED(QWidget* parent, int size = 14);

    void set_status(const QString& status);

    // One blink step: flips the phase, paints it and schedules the next.
    // Run by the blink timer; callable directly so the cadence can be
    // stepped without waiting.
    void _blink();

    // The state last shown; empty before the first.
    const QString& status() const { return _status; }
    int lamp_size() const { return _size; }
    QColor color() const { return _color; }
    bool blink_state() const { return _blink_state; }
    bool blink_pending() const { return _blink_job.isActive(); }
    int blink_interval() const { return _blink_job.interval(); }
    const Oval& glow() const { return _glow; }
    const Oval& oval() const { return _oval; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _steady();

    int _size;
    QString _status;
    QColor _color;
    Oval _glow;
    Oval _oval;
    QTimer _blink_job;
    bool _blink_state = true; // lit
};

} // namespace ostrafen
