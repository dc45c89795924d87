#pragma once
// Who may change a folder: its owner and the entries of its access list,
// reduced to what matters for a folder whose programs run as SYSTEM. The
// decision is a plain function over that description; reading, creating and
// correcting the real folder are the platform's (folder_rights_win.cpp uses
// the Windows security API, folder_rights_posix.cpp the file mode).

#include <QList>
#include <QString>

namespace ostrafen {

struct HakGirdisi {
    QString kim;         // the trustee as shown to the user (a SID, a name)
    bool yonetici;       // SYSTEM, Administrators, TrustedInstaller (or root)
    bool izin = true;    // allow entry; deny entries never widen access
    bool yazabilir;      // grants writing, deleting, or changing the entry list
    bool sadece_miras = false; // applies only to what is created below (inherit-only)
};

struct KlasorHaklari {
    bool okunabildi = true; // false: the rights could not be read, `hata` says why
    QString hata;
    QString sahip;
    bool sahip_yonetici = true;
    QList<HakGirdisi> girdiler;
};

// What to do with an existing protected root.
struct HakKarari {
    bool guvenli = false;
    // Why it is not: the first trustee, other than the administrators, that
    // could change what lies in it.
    QString neden;
};

HakKarari kok_hak_karari(const KlasorHaklari& haklar);

// Platform side. Each returns an empty text on success, else the reason.
KlasorHaklari klasor_haklarini_oku(const QString& klasor);
// Creates `klasor` with Administrators and SYSTEM full control and Users
// read and execute, inheriting nothing from its parent.
QString korumali_klasor_olustur(const QString& klasor);
// Gives an existing `klasor` that owner and access list.
QString korumali_haklari_uygula(const QString& klasor);

} // namespace ostrafen
