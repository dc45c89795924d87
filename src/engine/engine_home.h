#pragma once
// Where this run's engine lives, for everything that starts it: the
// service (install and failover), the one-shot session and the finder's
// trials. A panel started from a folder under Program Files runs the engine
// beside it, already protected; any other panel runs its protected copy
// under "<Program Files>\Ostrafen\<arch>", made and verified on first need.

#include "engine/engine_copy.h"

#include <QString>

#include <memory>
#include <mutex>

namespace ostrafen {

class MotorYeri {
public:
    MotorYeri() = default;
    // `panel_klasoru`: the panel's folder; `motor_klasoru`: its engine
    // folder (…\x86_64); `program_files`: the machine's Program Files.
    MotorYeri(const QString& panel_klasoru, const QString& motor_klasoru, const QString& program_files,
              DosyaIslemleri islemler = {}, KokIslemleri kok_islemleri = {});

    // The panel's own engine folder is the protected one: no copy.
    bool yerinde() const { return _yerinde; }
    // The folder the engine runs from, and the engine in it.
    QString klasor() const;
    QString motor() const;
    // The copy, when the panel is not installed.
    const MotorKopyasi& kopya() const { return _kopya; }
    // Whether a service image `program` lies in a protected folder.
    bool korumali(const QString& program) const;

    struct Hazirlik {
        QString hata;        // why no protected engine is there; empty: ready
        bool kopyalandi = false; // a copy was made just now
    };
    // For a start that only needs an engine in place (one-shot, finder):
    // the copy in place, else one made, verified and swapped in. Never
    // renews a copy in place; only the install does. Blocks.
    Hazirlik hazirla() const;

    // Held around every change of the copy's folders, so a one-shot start
    // and an install never build or swap at once.
    std::mutex& kilit() const { return *_kilit; }

private:
    bool _yerinde = false;
    QString _klasor;
    QString _program_files;
    MotorKopyasi _kopya;
    std::shared_ptr<std::mutex> _kilit = std::make_shared<std::mutex>();
};

} // namespace ostrafen
