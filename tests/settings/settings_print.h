/*
 * Gives QCOMPARE a text form of Settings and LoadPlan. The overloads sit in the types' own
 * namespace because QtTest finds them through argument-dependent lookup.
 */
#pragma once
// Readable failure messages for the settings types in QCOMPARE.

#include "settings/settings_file.h"

#include <QTest>

namespace ostrafen {

inline char* toString(const Settings& s)
{
    return QTest::toString(QStringLiteral("{kalici %1, tek %2, aktif %3, aralik \"%4\"}")
                               .arg(s.kalici_mod_index)
                               .arg(s.tek_mod_index)
                               .arg(s.antifailover_aktif)
                               .arg(s.antifailover_aralik));
}

inline char* toString(const LoadPlan& p)
{
    // An unset index prints as a dash, which keeps it apart from an applied 0; a set aralik is
    // quoted for the same reason.
    const auto opt = [](const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    return QTest::toString(QStringLiteral("{kalici %1, tek %2, aralik %3, log %4, watchdog %5}")
                               .arg(opt(p.kalici), opt(p.tek),
                                    p.aralik ? u'"' + *p.aralik + u'"' : QStringLiteral("-"))
                               .arg(p.log_loaded)
                               .arg(p.start_watchdog));
}

} // namespace ostrafen
