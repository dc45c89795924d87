#pragma once
// The status card "Servis Durumu": the lamp, the service state in words, a
// detail line, the refresh button and the button that removes the service
// and the packet driver.

#include "engine/running_mode.h"
#include "ui/kit/section.h"

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>
#include <map>

class QLabel;
class QSpacerItem;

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

// A running mode's name as the cards show it: the mode's isim with single
// blanks ("Alternatif 1 — Hafif Bypass"), or "bilinmeyen argümanlar".
QString calisan_mod_adi(const CalisanMod& mod);

class StatusCard : public QFrame {
    Q_OBJECT
public:
    struct Commands {
        std::function<void()> refresh; // the state query with a log line
        std::function<void()> remove;  // removal of service and driver
        std::function<void()> reinstall; // the offer of the unprotected-service line
    };

    // Fills the body of `section` (built by the window with the card's title).
    StatusCard(const Section& section, Commands commands);

    // The state in words and its colour, the lamp, the detail line naming
    // the architecture folder `arch` — in this order.
    void show_status(const QString& durum, const QString& arch);
    // While a procedure runs: what it is doing in place of the state, in
    // amber, and the lamp blinking as for `lamp_state`.
    void show_transition(const QString& text, const QString& lamp_state);
    // The line under the detail: the mode the installed service holds
    // ("Çalışan mod: …", "Kurulu mod: …" while it stands stopped); hidden
    // when there is none to read.
    void show_mode(const CalisanMod& mod, const QString& durum);
    // The warning that the service's engine `program` lies outside a
    // protected folder, with the path as its tooltip; hidden for an empty
    // path. Pressing it offers to install the service again.
    void show_unprotected(const QString& program);
    // The refresh button while its query runs: not pressable, "…".
    void set_refreshing(bool refreshing);

    Section section;
    StatusLED* _led = nullptr;
    QLabel* _status_lbl = nullptr;
    QLabel* _service_detail = nullptr;
    QLabel* _running_mode = nullptr;
    ModernButton* _refresh_btn = nullptr;
    ModernButton* _remove_btn = nullptr;
    ModernButton* _korumasiz_btn = nullptr;

private:
    static constexpr int GAP = 8 + 8;
    QWidget* _row = nullptr;
    int _row_height = 0; // without the mode line
    QSpacerItem* _gap = nullptr;
    QSpacerItem* _korumasiz_gap = nullptr;
};

} // namespace ostrafen
