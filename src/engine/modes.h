#pragma once
// The two fixed mode catalogues and the two ways a mode becomes an engine
// command line (service image path, child argument vector).

#include <QList>
#include <QString>
#include <QStringList>

namespace ostrafen {

struct ModKaydi {
    QString isim;
    QString aciklama;
    QStringList argumanlar;
    // Only permanent records can need a manual DNS change; one-shot records
    // leave it false.
    bool dns_gerekli = false;
};

// Yandex's public resolver, which also answers on port 1253 — a port that
// provider-side DNS interception does not touch.
inline const QString DNS_ADDR_V4 = QStringLiteral("77.88.8.8");
inline const QString DNS_ADDR_V6 = QStringLiteral("2a02:6b8::feed:0ff");
inline const QString DNS_PORT = QStringLiteral("1253");

// Indexed from 0; the index is what the drop-downs select, what the settings
// file stores and what the watchdog rotates through.
extern const QList<ModKaydi> KALICI_MODLAR;
extern const QList<ModKaydi> TEK_SEFERLIK_MODLAR;

// "\"<exe_path>\" arg1 arg2 ..." — the value after `binPath=`.
QString servis_imaj_yolu(const ModKaydi& mod, const QString& exe_path);

// exe_path followed by every argument as its own element.
QStringList tek_arguman_vektoru(const ModKaydi& mod, const QString& exe_path);

} // namespace ostrafen
