#pragma once
// The status card "Servis Durumu": the lamp, the service state in words, a
// detail line, the refresh button and the button that removes the service
// and the packet driver.

#include "ui/section.h"

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>
#include <map>

class QLabel;

namespace ostrafen {

class ModernButton;
class StatusLED;

struct StatusLabel {
    QString text;
    QColor color;
};

// Service state -> its text and text colour.
extern const std::map<QString, StatusLabel> STATUS_LABELS;
// The row of `durum`; "?" in txt_lo for a state the table lacks.
const StatusLabel& status_label(const QString& durum);

class StatusCard : public QFrame {
    Q_OBJECT
public:
    struct Commands {
        std::function<void()> refresh; // the state query with a log line
        std::function<void()> remove;  // removal of service and driver
    };

    // Fills the body of `section` (built by the window with the card's title).
    StatusCard(const Section& section, Commands commands);

    // The state in words and its colour, the lamp, the detail line naming
    // the architecture folder `arch` — in this order.
    void show_status(const QString& durum, const QString& arch);

    Section section;
    StatusLED* _led = nullptr;
    QLabel* _status_lbl = nullptr;
    QLabel* _service_detail = nullptr;
    ModernButton* _refresh_btn = nullptr;
    ModernButton* _remove_btn = nullptr;
};

} // namespace ostrafen
