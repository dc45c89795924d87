#pragma once
// The anti-failover card's content: the on/off badge in the section's
// header, the interval box and the two switch buttons. It holds no watchdog;
// its owner runs the commands and sets the badge.

#include "ui/kit/section.h"

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;

namespace ostrafen {

class IntervalBox;
class ModernButton;

inline const QString AF_ROZET_KAPALI = QStringLiteral("● KAPALI");
inline const QString AF_ROZET_AKTIF = QStringLiteral("● AKTİF");
inline const QString AF_ARALIK_ETIKETI = QStringLiteral("Kontrol aralığı (sn):");
inline const QString AF_ARALIK_BASLANGIC = QStringLiteral("5");
inline const QString AF_BASLAT = QStringLiteral("Başlat");
inline const QString AF_BASLAT_IKON = QStringLiteral("▶");
inline const QString AF_DURDUR = QStringLiteral("Durdur");
inline const QString AF_DURDUR_IKON = QStringLiteral("■");

// Log lines of the card's commands.
inline const QString METIN_AF_ZATEN_CALISIYOR = QStringLiteral("Anti-failover zaten çalışıyor.");
// %1 the interval in seconds.
inline const QString METIN_AF_AKTIF = QStringLiteral("Anti-failover aktif. Kontrol aralığı: %1 sn");

class AntifailoverCard : public QFrame {
    Q_OBJECT
public:
    struct Commands {
        std::function<void()> baslat;
        std::function<void()> durdur;
        // After every write of the interval text.
        std::function<void()> aralik_yazildi;
    };

    // Fills `section`: the badge at the right end of its header, this frame
    // in its body. The interval starts as "5", which is not a write.
    AntifailoverCard(const Section& section, Commands commands);

    // "● AKTİF" in green or "● KAPALI" in red; the interval box takes no
    // edits while on.
    void set_aktif(bool aktif);

    // The interval text exactly as the box holds it.
    QString aralik_text() const;
    // Writes the interval text; reported as a write even when unchanged.
    void set_aralik_text(const QString& text);

    QLabel* _af_badge = nullptr;
    IntervalBox* _aralik_var = nullptr;
    QLabel* _aralik_label = nullptr;
    ModernButton* _baslat_btn = nullptr;
    ModernButton* _durdur_btn = nullptr;

private:
    Commands _commands;
};

} // namespace ostrafen
