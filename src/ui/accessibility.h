#pragma once
// What assistive technology (a screen reader, through Qt's accessibility)
// is told about the panel: the names of the controls whose text says too
// little or nothing (the refresh glyph, the lamp, a platform row), the roles
// of the panel's own widgets, and the live log's text. Every such name is
// here; the cards only say which widget is which.

#include <QAccessible>
#include <QString>

#include <functional>

class QLabel;
class QObject;
class QWidget;

namespace ostrafen {

class StatusLED;

namespace a11y {

inline const QString YENILE = QStringLiteral("Servis durumunu yenile");
inline const QString YENILE_ACIKLAMA = QStringLiteral("Servisin durumunu şimdi yeniden sorgular.");
// Two buttons read "Başlat" on screen; their names say which.
inline const QString TEK_BASLAT = QStringLiteral("Tek seferlik oturumu başlat");
inline const QString TEK_DURDUR = QStringLiteral("Tek seferlik oturumu durdur");
inline const QString AF_BASLAT = QStringLiteral("Anti-Failover'ı başlat");
inline const QString AF_DURDUR = QStringLiteral("Anti-Failover'ı durdur");
// The title bar's architecture badge; %1 "x86_64" or "x86".
inline const QString MIMARI = QStringLiteral("Motor mimarisi: %1");
inline const QString MIMARI_ACIKLAMA =
    QStringLiteral("Bu bilgisayar için kullanılan ostrafen.exe derlemesi (%1 klasörü).");
// The advice row's two marks.
inline const QString KALICI_ONERI = QStringLiteral("Kalıcı servis önerisi");
inline const QString KALICI_ONERI_ACIKLAMA =
    QStringLiteral("Platform testine göre Kalıcı Servis için önerilen mod.");
inline const QString TEK_ONERI = QStringLiteral("Tek seferlik öneri");
inline const QString TEK_ONERI_ACIKLAMA = QStringLiteral("Platform testine göre Tek Seferlik için önerilen mod.");
// %1 the state in words.
inline const QString LAMBA = QStringLiteral("Servis durumu: %1");
inline const QString LAMBA_ILK = QStringLiteral("Kontrol ediliyor…");
inline const QString LAMBA_CALISIYOR = QStringLiteral("Çalışıyor");
inline const QString LAMBA_DURDURULDU = QStringLiteral("Durduruldu");
inline const QString LAMBA_BASLATILIYOR = QStringLiteral("Başlatılıyor…");
inline const QString LAMBA_DURDURULUYOR = QStringLiteral("Durduruluyor…");
inline const QString LAMBA_KURULU_DEGIL = QStringLiteral("Kurulu değil");
inline const QString LAMBA_BILINMIYOR = QStringLiteral("Bilinmiyor");
// %1 the platform's name, %2 the verdict the row shows, in words.
inline const QString PLATFORM_SATIRI = QStringLiteral("%1: %2");
inline const QString SONUC_YOK = QStringLiteral("sonuç yok");
inline const QString PLATFORM_LISTESI = QStringLiteral("Platformlar");
// %1 the custom server's name.
inline const QString SUNUCUYU_KALDIR = QStringLiteral("%1 sunucusunu kaldır");
inline const QString SEKMELER = QStringLiteral("Sekmeler");
inline const QString CANLI_LOG = QStringLiteral("Canlı log");

} // namespace a11y

// Makes the panel's widgets known to Qt's accessibility; once per process,
// before the first of them is asked about (the kit's constructors call it).
void install_accessibility();

// `w` reads as one item of `role` named by `name` (asked each time). With
// `controls_only`, only the buttons inside it are its children, so the
// labels it is drawn with are not read twice.
void describe(QWidget* w, QAccessible::Role role, std::function<QString()> name, bool controls_only = false);
// `w` is a decoration that says nothing (the title's blinking dot, the
// colour bars of decoration_frame()): it reads as not shown, so screen
// readers pass over it.
void hide_from_readers(QWidget* w);
// A control that shows only a glyph or a short code: `tip` is its tooltip
// and accessible description, `name` (unless empty) its accessible name.
void explain(QWidget* w, const QString& name, const QString& tip);
// Tells assistive technology that `o`'s name has changed.
void name_changed(QObject* o);

// "Servis durumu: Çalışıyor" for the lamp showing `durum` (empty before the first state).
QString lamp_name(const QString& durum);
void describe_lamp(StatusLED* led);

// "Discord: Erişilebilir" for a row showing `result` ("✓ Erişilebilir"):
// the verdict without its mark, "sonuç yok" before a test.
QString platform_row_name(const QString& name, const QString& result);
void describe_platform_row(QWidget* row, QLabel* name, QLabel* result);

} // namespace ostrafen
