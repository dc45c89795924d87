#pragma once
// The anti-failover watchdog: while on, a background loop polls the service
// and, after `max_hata` failed polls in a row, re-creates it with the next
// mode of the permanent catalogue.

#include "engine/collaborators.h"
#include "engine/engine_copy.h"
#include "engine/modes.h"
#include "engine/service_lock.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace ostrafen {

inline const QString METIN_AF_BASLATILDI = QStringLiteral("Anti-failover motoru başlatıldı.");
inline const QString METIN_AF_DURDURULDU = QStringLiteral("Anti-failover motoru durduruldu.");
// %1 counter after the increment, %2 max_hata, %3 the state's internal name.
inline const QString METIN_AF_YANIT_YOK = QStringLiteral("Servis yanıt vermiyor! (%1/%2) Durum: %3");
inline const QString METIN_AF_MAKSIMUM = QStringLiteral("Maksimum hata sayısına ulaşıldı. Failover devreye giriyor...");
inline const QString METIN_AF_TEKRAR_CALISIYOR = QStringLiteral("Servis tekrar çalışıyor. Hata sayacı sıfırlandı.");
// %1 the target mode's isim.
inline const QString METIN_AF_FAILOVER = QStringLiteral("Failover: %1 moduna geçiliyor...");
inline const QString METIN_AF_BASARILI = QStringLiteral("Failover başarılı! Yeni mod: %1");
// %1 the reason the create or the start command gave.
inline const QString METIN_AF_BASARISIZ = QStringLiteral("Failover başarısız: %1");
// A poll whose query could not run is not counted; %1 the reason.
inline const QString METIN_AF_SORGU_YAPILAMADI = QStringLiteral("Servis durumu sorgulanamadı, bu kontrol sayılmadı: %1");
// A failover due while a service operation from the cards runs.
inline const QString METIN_AF_ERTELENDI =
    QStringLiteral("Başka bir servis işlemi sürüyor; failover bir sonraki kontrole ertelendi.");

// Longest poll interval honoured; larger ones sleep this long (about 31
// years), which keeps the conversion to the sleep's units from overflowing.
inline constexpr std::int64_t AF_EN_UZUN_ARALIK = 1'000'000'000;

// The poll interval from the interval box's text: a whole decimal number
// (blanks around it and a leading sign allowed), raised to 3 when smaller;
// anything else gives 5. There is no upper limit beyond AF_EN_UZUN_ARALIK.
std::int64_t aralik_coz(const QString& metin);

class AntifailoverMotoru {
public:
    // `runner` and `sleep` default to the real sc runner and a real sleep;
    // `kilit`, shared with the service procedures, to a lock of its own.
    AntifailoverMotoru(LogFn log_fn, StatusFn durum_fn, MotorKopyasi kopya, CommandRunner runner = {},
                       SleepFn sleep = {}, std::shared_ptr<ServisIslemKilidi> kilit = {});
    // The loop may outlive the object: it holds the shared state, and once
    // switched off it ends at its next check.
    ~AntifailoverMotoru() = default;
    AntifailoverMotoru(const AntifailoverMotoru&) = delete;
    AntifailoverMotoru& operator=(const AntifailoverMotoru&) = delete;

    void baslat(int baslangic_mod_index = 0);
    void durdur();

    bool aktif() const;
    // Written by the UI thread only while the watchdog is off.
    void set_kontrol_araligi(std::int64_t saniye);
    std::int64_t kontrol_araligi() const;
    int hata_sayaci() const;
    int mevcut_mod_index() const;
    int max_hata() const;

    // Told on the loop's thread of every failover that re-created the
    // service, with the new mode. Any thread may set or clear it.
    using FailoverFn = std::function<void(const ModKaydi& mod)>;
    void set_failover_fn(FailoverFn fn);

    // Asked on the loop's thread before a failover touches the service: why
    // the engine cannot run, empty when it can. Unset: the engine file must
    // exist. Any thread may set it.
    using MotorSorunuFn = std::function<QString()>;
    void set_motor_sorunu_fn(MotorSorunuFn fn);

    // Loops whose threads have not ended yet, including a retired one that
    // is finishing its sleep or poll.
    int yasayan_dongu_sayisi() const;

    struct Durum; // shared with the loop threads

private:
    std::shared_ptr<Durum> _d;
};

struct AntifailoverMotoru::Durum {
    LogFn log;
    StatusFn durum_guncelle;
    CommandRunner runner;
    SleepFn sleep;
    MotorKopyasi kopya; // the service runs its protected copy
    std::shared_ptr<ServisIslemKilidi> kilit;
    QList<ModKaydi> modlar = KALICI_MODLAR;
    int max_hata = 3;

    // Everything below is guarded by _lock, which is only ever held for a
    // few reads or writes — never across a sleep, a query, a log call or a
    // command.
    mutable std::mutex _lock;
    bool aktif = false;
    std::int64_t kontrol_araligi = 5;
    int hata_sayaci = 0;
    int mevcut_mod_index = 0;
    FailoverFn failover_fn;
    MotorSorunuFn motor_sorunu_fn;
    // Bumped by every switch-on; a loop whose generation is no longer the
    // current one retires at its next check, so a quick off-and-on never
    // leaves two loops polling. A retired loop writes none of the fields
    // above: they belong to the loop that replaced it.
    std::uint64_t nesil = 0;
    int yasayan_dongu = 0;
};

} // namespace ostrafen
