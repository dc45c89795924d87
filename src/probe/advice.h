#pragma once
// Turns the names of the platforms that failed a reachability test into one
// recommendation per kind of mode catalogue. Advice only: nothing is looked
// up in the catalogues and nothing changes because of it.

#include <QString>
#include <QStringList>

#include <array>

namespace ostrafen {

// Kinds of catalogue the advice is asked for. Any kind other than KALICI gets
// the one-shot texts.
namespace ModTipi {
inline const QString KALICI = QStringLiteral("kalici");
inline const QString TEK = QStringLiteral("tek");
} // namespace ModTipi

// Given for both kinds when nothing is blocked.
inline const QString ONERI_TUM_ERISILEBILIR = QStringLiteral("Tüm platformlar erişilebilir — mevcut mod yeterli.");

// Stands in the last text of each table for the blocked names.
inline const QString ONERI_BLOCKED_YERI = QStringLiteral("{blocked}");

// One text per rule, rule 1 first; the first rule whose condition holds wins
// and the last one always holds. Conditions are the same for both tables.
inline const std::array<QString, 8> KALICI_ONERILERI = {
    QStringLiteral("Tüm platformlar bloklu. Öneri: Alternatif 5 (kalıcı, -9 + DNS Yandex). "
                   "TTNet/Turk Telekom için -9 genellikle daha iyi çalışır."),
    QStringLiteral("Epic+Steam bloklu. Öneri: Alternatif 4 (-5 + DNS Yandex) veya Alternatif 5 (-9 + DNS Yandex). "
                   "SNI bypass kritik."),
    QStringLiteral("Epic Games bloklu. Öneri: Alternatif 4 (-5 + DNS Yandex) deneyin."),
    QStringLiteral("Discord/Roblox bloklu. Öneri: Ana Mod (-5 --set-ttl 5 + DNS Yandex). "
                   "TTL manipülasyonu bu platformlar için etkili."),
    QStringLiteral("Discord bloklu. Öneri: Alternatif 3 (--set-ttl 3 + DNS Yandex)."),
    QStringLiteral("YouTube bloklu. Öneri: Alternatif 5 (-9 + DNS Yandex) veya Alternatif 6 (-9, manuel DNS)."),
    QStringLiteral("Roblox bloklu. Öneri: Alternatif 4 (-5 + DNS Yandex). "
                   "Superonline kullanıcıları alternatif DNS portları denesin."),
    QStringLiteral("{blocked} bloklu. Ana Mod ile başlayıp alternatifler deneyin."),
};

inline const std::array<QString, 8> TEK_ONERILERI = {
    QStringLiteral("Tüm platformlar bloklu. Öneri: Alternatif 5 (tek, -9 + DNS Yandex). "
                   "TTNet/Turk Telekom için -9 tercih edilir."),
    QStringLiteral("Epic+Steam bloklu. Öneri: Alternatif 4 (-5 + DNS Yandex, tek seferlik)."),
    QStringLiteral("Epic Games bloklu. Öneri: Alternatif 4 (-5 + DNS Yandex, tek seferlik)."),
    QStringLiteral("Discord/Roblox bloklu. Öneri: Ana Mod (tek seferlik, -5 --set-ttl 5 + DNS Yandex)."),
    QStringLiteral("Discord bloklu. Öneri: Alternatif 3 (tek, --set-ttl 3 + DNS Yandex)."),
    QStringLiteral("YouTube bloklu. Öneri: Alternatif 5 (tek, -9 + DNS Yandex)."),
    QStringLiteral("Roblox bloklu. Öneri: Alternatif 4 (tek, -5 + DNS Yandex)."),
    QStringLiteral("{blocked} bloklu. Ana Mod (tek) ile başlayıp alternatifler deneyin."),
};

// The most blocked names that still count as "not everything blocked" is one
// below this (or below `total`, when the list is shorter).
inline constexpr qsizetype TUMU_BLOKLU_ESIGI = 5;

// The recommendation for `blocked` (names of the unreachable platforms, in
// list order) when the list holds `total` platforms at the moment of asking.
// Pure; never returns an empty text. Names are compared exactly and
// case-sensitively; only Discord, Roblox, Epic Games, Steam and YouTube have
// rules of their own, every name counts towards "everything blocked".
QString suggest_mode(const QStringList& blocked, const QString& mod_tipi, qsizetype total);

// The permanent-service recommendation (the kind taken when none is given).
QString suggest_mode(const QStringList& blocked, qsizetype total);

} // namespace ostrafen
