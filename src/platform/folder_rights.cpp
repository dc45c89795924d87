#include "platform/folder_rights.h"

namespace ostrafen {

HakKarari kok_hak_karari(const KlasorHaklari& haklar)
{
    if (!haklar.okunabildi)
        return {false, haklar.hata};
    // An owner may always rewrite the access list.
    if (!haklar.sahip_yonetici)
        return {false, QStringLiteral("sahibi %1").arg(haklar.sahip)};
    for (const HakGirdisi& g : haklar.girdiler) {
        // CREATOR OWNER and the like reach only what the administrators
        // themselves create below, so an inherit-only entry widens nothing
        // on the folder; its children inherit it as an entry of their own
        // only for their creator, who here is always an administrator.
        if (!g.izin || g.yonetici || !g.yazabilir || g.sadece_miras)
            continue;
        return {false, QStringLiteral("%1 yazabiliyor").arg(g.kim)};
    }
    return {true, {}};
}

} // namespace ostrafen
