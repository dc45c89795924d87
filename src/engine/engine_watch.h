#pragma once
// Keeps the panel's view of its engine folder current: checks it on
// request, again whenever the folder or its parent changes on disk, and
// takes a chosen release in on a background job. The window shows what it
// reports; the actions that need the engine ask it first.

#include "engine/engine_check.h"
#include "engine/engine_import.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <memory>

namespace ostrafen {

class UiHandoff;

class MotorGozcusu : public QObject {
    Q_OBJECT
public:
    // Changes on disk come in bursts (an unpacker, the import's own copy);
    // they are checked once the burst has been quiet this long.
    static constexpr int SAKIN_MS = 150;

    // Watches `base_dir`\`arch`, the engine folder of this machine, and
    // checks it with `denetim`, once right away.
    MotorGozcusu(QString base_dir, QString arch, MotorDenetimi denetim, QObject* parent = nullptr);
    ~MotorGozcusu() override;

    QString klasor() const { return _klasor; }
    // The last outcome.
    const MotorKontrolu& son() const { return _son; }

    // Checks now, tells `degisti` when the outcome differs from the last,
    // and returns it.
    MotorKontrolu kontrol_et();

    // A check for other threads (the watchdog's failover): the same check,
    // with a fresh look that reaches the window through `kontrol_et`.
    // Returns the reason the engine cannot run; empty when it can.
    std::function<QString()> sorun_fn() const;

    // Takes the release at `secilen` in on a job of its own; `aktarim_bitti`
    // tells how it went, and the folder is checked again right after. False
    // (and nothing started) while an import runs.
    bool ice_aktar(const QString& secilen, const DosyaIslemleri& islemler = {});
    bool aktariliyor() const { return _aktariliyor; }

Q_SIGNALS:
    void degisti(const ostrafen::MotorKontrolu& kontrol);
    void aktarim_bitti(const ostrafen::MotorAktarimi& sonuc);

private:
    void _izle();
    void _birak();

    QString _base_dir;
    QString _arch;
    QString _klasor;
    MotorDenetimi _denetim;
    MotorKontrolu _son;
    bool _aktariliyor = false;
    QFileSystemWatcher _izleyici;
    QTimer _sakin;
    std::shared_ptr<UiHandoff> _handoff;
};

} // namespace ostrafen
