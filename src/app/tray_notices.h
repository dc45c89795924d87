#pragma once
// What the tray tells the user, decided without a tray: which service state
// changes deserve a notice, and the texts of every notice and the tooltip.

#include "probe/reachability.h"

#include <QString>

#include <optional>

namespace ostrafen {

struct TrayNotice {
    QString title;
    QString text;
    bool warning = false;

    bool operator==(const TrayNotice&) const = default;
};

// Follows the applied service states. A state that leaves `running` gives a
// notice unless the user asked for a stop (or a removal) since the last
// state that was not `running`; after such an unasked stop, the next
// `running` gives one too. `unknown` says nothing about the service (a
// query that could not run) and is passed over.
class ServiceNotices {
public:
    // The user started a stop or a removal.
    void user_stop_requested();
    std::optional<TrayNotice> state_applied(const QString& durum);

private:
    QString _last; // last state other than unknown; empty before the first
    bool _stop_requested = false;
    bool _lost = false; // left running unasked and not back yet
};

TrayNotice failover_notice(const QString& mod_isim);
TrayNotice platform_test_notice(const ReachResults& results);
TrayNotice mode_search_notice(const QString& summary);

// "Ostrafen — {label}" and, when a session or the watchdog is on, a second
// line. `answered` false: the status card's text before the first answer.
QString tray_tool_tip(bool answered, const QString& durum, bool tek_running, bool af_aktif);

} // namespace ostrafen
