/*
 * Picks one advice text for a set of blocked platforms. The names become flags, the first matching
 * rule gives an index, and the kind of catalogue chooses the table that index is read from. The
 * shorter overload only supplies the permanent kind.
 */
#include "probe/advice.h"

#include <algorithm>

namespace ostrafen {

QString suggest_mode(const QStringList& blocked, const QString& mod_tipi, qsizetype total)
{
    if (blocked.isEmpty())
        return ONERI_TUM_ERISILEBILIR;

    const auto has = [&blocked](const QString& name) { return blocked.contains(name, Qt::CaseSensitive); };
    const bool epic = has(QStringLiteral("Epic Games"));
    const bool discord = has(QStringLiteral("Discord"));
    const bool roblox = has(QStringLiteral("Roblox"));
    const bool steam = has(QStringLiteral("Steam"));
    const bool yt = has(QStringLiteral("YouTube"));
    // With a total of 8 the threshold is 5; with a total of 3 it drops to 3.
    const bool all = blocked.size() >= std::min(total, TUMU_BLOKLU_ESIGI);

    int rule; // index into the table, rule 1 is 0
    if (all)
        rule = 0;
    else if (epic && steam && !discord)
        rule = 1;
    else if (epic && !discord)
        rule = 2;
    else if (discord && roblox && !epic)
        rule = 3;
    else if (discord && !roblox)
        rule = 4;
    else if (yt)
        rule = 5;
    else if (roblox)
        rule = 6;
    else
        rule = 7;

    // The index is shared, so both tables must keep the same length and rule order.
    const auto& table = mod_tipi == ModTipi::KALICI ? KALICI_ONERILERI : TEK_ONERILERI;
    QString text = table[rule];
    // replace() does not rescan what it inserts, so a name holding the
    // placeholder itself is shown as typed.
    if (rule == 7)
        text.replace(ONERI_BLOCKED_YERI, blocked.join(QStringLiteral(", ")));
    return text;
}

QString suggest_mode(const QStringList& blocked, qsizetype total)
{
    return suggest_mode(blocked, ModTipi::KALICI, total);
}

} // namespace ostrafen
