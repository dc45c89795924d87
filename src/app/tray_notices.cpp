/*
 * Decides which service state changes earn a notice and builds the notice and tooltip texts.
 * ServiceNotices compares each applied state with the last known one, and two flags tell a
 * requested stop from an unexpected one. The free functions keep no state and only fill in text
 * templates.
 */
#include "app/tray_notices.h"

#include "app/tray_texts.h"
#include "engine/collaborators.h"
#include "ui/card_texts.h"
#include "ui/status_card.h"

#include <QStringList>

#include <utility>

namespace ostrafen {

namespace T = tray_texts;

void ServiceNotices::user_stop_requested()
{
    _stop_requested = true;
    // A requested stop also ends an earlier loss, so the next `running` stays silent.
    _lost = false;
}

std::optional<TrayNotice> ServiceNotices::state_applied(const QString& durum)
{
    // Returns before _last changes, so running, unknown, stopped still counts as leaving running.
    if (durum == ServiceState::UNKNOWN)
        return std::nullopt;
    const QString before = _last;
    _last = durum;
    if (durum == ServiceState::RUNNING) {
        // The first `running` after launch is silent too, since nothing has been lost yet.
        if (before == ServiceState::RUNNING || !_lost)
            return std::nullopt;
        _lost = false;
        return TrayNotice{T::BILDIRIM_BASLIK, T::BILDIRIM_SERVIS_CALISIYOR, false};
    }
    // Any other state ends what a stop request covered, whether it left
    // running or not, so that an old request cannot hide a later stop.
    const bool asked = std::exchange(_stop_requested, false);
    // Two different non-running states in a row give one notice at most: at the second, `before`
    // is no longer running.
    if (before != ServiceState::RUNNING || asked)
        return std::nullopt;
    _lost = true;
    return TrayNotice{T::BILDIRIM_BASLIK, T::BILDIRIM_SERVIS_DURDU.arg(status_label(durum).text), true};
}

TrayNotice failover_notice(const QString& mod_isim)
{
    return {T::BILDIRIM_BASLIK, T::BILDIRIM_FAILOVER.arg(mod_isim), true};
}

TrayNotice platform_test_notice(const ReachResults& results)
{
    const QStringList blocked = blocked_names(results);
    // With 8 results and 2 blocked names this reads 6 of 8.
    const QString ok = QString::number(results.size() - blocked.size());
    const QString total = QString::number(results.size());
    if (blocked.isEmpty())
        return {T::BILDIRIM_BASLIK, T::BILDIRIM_PLATFORM.arg(ok, total), false};
    return {T::BILDIRIM_BASLIK, T::BILDIRIM_PLATFORM_BLOKLU.arg(ok, total, blocked.join(QStringLiteral(", "))),
            false};
}

TrayNotice mode_search_notice(const QString& summary)
{
    return {T::BILDIRIM_BASLIK, T::BILDIRIM_MOD_ARAMA.arg(summary), false};
}

QString tray_tool_tip(bool answered, const QString& durum, bool tek_running, bool af_aktif)
{
    // Until the first answer `durum` is ignored and the checking text is shown.
    QString tip = T::IPUCU.arg(answered ? status_label(durum).text : texts::DURUM_KONTROL_EDILIYOR);
    QStringList second;
    if (tek_running)
        second << T::IPUCU_TEK;
    if (af_aktif)
        second << T::IPUCU_AF;
    if (!second.isEmpty())
        tip += QLatin1Char('\n') + second.join(T::IPUCU_AYRAC);
    return tip;
}

} // namespace ostrafen
