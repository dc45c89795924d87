#include "engine/engine_watch.h"

#include "engine/handoff.h"

#include <QDir>
#include <QFileInfo>

namespace ostrafen {

MotorGozcusu::MotorGozcusu(QString base_dir, QString arch, MotorDenetimi denetim, QObject* parent)
    : QObject(parent)
    , _base_dir(std::move(base_dir))
    , _arch(std::move(arch))
    , _klasor(QDir::toNativeSeparators(QDir::fromNativeSeparators(_base_dir) + QLatin1Char('/') + _arch))
    , _denetim(denetim ? std::move(denetim) : motor_denetimi())
    , _handoff(UiHandoff::create(this))
{
    _sakin.setSingleShot(true);
    _sakin.setInterval(SAKIN_MS);
    connect(&_sakin, &QTimer::timeout, this, [this] {
        // The import's own changes; it looks again when it ends.
        if (_aktariliyor)
            return;
        _izle();
        kontrol_et();
    });
    connect(&_izleyici, &QFileSystemWatcher::directoryChanged, this, [this] { _sakin.start(); });
    connect(&_izleyici, &QFileSystemWatcher::fileChanged, this, [this] { _sakin.start(); });
    _son = _denetim(_klasor, _arch);
    _izle();
}

MotorGozcusu::~MotorGozcusu()
{
    _handoff->detach();
}

void MotorGozcusu::_izle()
{
    // The folder may come and go (an import swaps it whole); its parent
    // tells of that, and the folder is watched again whenever it is there.
    // The engine file itself too: a directory's watch may miss a change of
    // a file's contents.
    _birak();
    const QString folder = QDir::fromNativeSeparators(_klasor);
    const QStringList wanted = {QDir::fromNativeSeparators(_base_dir), folder, folder + QLatin1Char('/') + MOTOR_DOSYASI};
    QStringList present;
    for (const QString& p : wanted) {
        if (QFileInfo::exists(p))
            present << p;
    }
    if (!present.isEmpty())
        _izleyici.addPaths(present);
}

void MotorGozcusu::_birak()
{
    const QStringList watched = _izleyici.directories() + _izleyici.files();
    if (!watched.isEmpty())
        _izleyici.removePaths(watched);
}

MotorKontrolu MotorGozcusu::kontrol_et()
{
    MotorKontrolu k = _denetim(_klasor, _arch);
    if (!(k == _son)) {
        _son = k;
        Q_EMIT degisti(_son);
    }
    return k;
}

std::function<QString()> MotorGozcusu::sorun_fn() const
{
    MotorGozcusu* self = const_cast<MotorGozcusu*>(this);
    return [denetim = _denetim, klasor = _klasor, arch = _arch, handoff = _handoff, self] {
        const MotorKontrolu k = denetim(klasor, arch);
        handoff->post([self] { self->kontrol_et(); });
        return k.hazir() ? QString() : k.ozet();
    };
}

bool MotorGozcusu::ice_aktar(const QString& secilen, const DosyaIslemleri& islemler)
{
    if (_aktariliyor)
        return false;
    _aktariliyor = true;
    // Windows may refuse to rename a folder that is watched (the watch
    // holds it open), and the swap renames the engine folder.
    _birak();
    MotorGozcusu* self = this;
    detached_job([secilen, base = _base_dir, arch = _arch, denetim = _denetim, islemler, handoff = _handoff, self] {
        const MotorAktarimi sonuc = motoru_ice_aktar(secilen, base, arch, denetim, islemler);
        handoff->post([self, sonuc] {
            self->_aktariliyor = false;
            Q_EMIT self->aktarim_bitti(sonuc);
            self->_izle();
            self->kontrol_et();
        });
    });
    return true;
}

} // namespace ostrafen
