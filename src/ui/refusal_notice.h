#pragma once
// Tells, where the user clicked, why a press was refused: a small note laid
// over the window right under the pressed control, as wide as it, for a few
// seconds. It floats above the cards, so showing it moves nothing; the log
// keeps the same reason for later.

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QTimer>

namespace ostrafen {

class RefusalNotice : public QLabel {
    Q_OBJECT
public:
    static constexpr int SHOW_MS = 4000;

    // `window` is the widget the note floats in (the top-level window).
    explicit RefusalNotice(QWidget* window);

    // Shows `reason` under `anchor` for SHOW_MS; a newer reason replaces an
    // older one at once.
    void show_under(QWidget* anchor, const QString& reason);

    // The control the note stands under now; null once hidden.
    QWidget* anchor() const { return isVisible() ? _anchor.data() : nullptr; }
    // Hides the note now, as the timer does when it runs out.
    void expire();
    bool expiring() const { return _timer.isActive(); }

private:
    QPointer<QWidget> _anchor;
    QTimer _timer;
};

} // namespace ostrafen
