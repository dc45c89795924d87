// The protected root's owner and access list through the Windows security
// API: read with GetNamedSecurityInfo, written from one SDDL string.
#include "platform/folder_rights.h"

#include <QDir>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

namespace ostrafen {

namespace {

// Owner Administrators; a protected list (nothing inherited from Program
// Files): SYSTEM and Administrators full control, Users read and execute,
// each passed on to every file and folder below.
const wchar_t* const KORUMALI_SDDL = L"O:BAG:SYD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

// TrustedInstaller, which owns and may write Windows' own folders.
const wchar_t* const TRUSTED_INSTALLER = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

QString error_text(DWORD code)
{
    wchar_t* buf = nullptr;
    // IGNORE_INSERTS is needed because some system messages hold placeholders such as %1 and no
    // arguments are passed for them.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<LPWSTR>(&buf), 0, nullptr);
    // System messages end in a line break, which trimmed() removes. When no message exists the
    // text is empty and the code in parentheses still identifies the error.
    QString text = n ? QString::fromWCharArray(buf, int(n)).trimmed() : QString();
    // FormatMessageW allocated the buffer; after a failure it is still null, which LocalFree
    // accepts.
    LocalFree(buf);
    return QStringLiteral("%1 (hata %2)").arg(text).arg(code);
}

std::wstring wide(const QString& s)
{
    return QDir::toNativeSeparators(s).toStdWString();
}

// Compares SIDs rather than names, since account names differ with the language of Windows.
bool is_admin_sid(PSID sid)
{
    if (IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid))
        return true;
    PSID ti = nullptr;
    // If the conversion fails the account counts as an ordinary one, so the error can only make
    // the verdict stricter.
    if (!ConvertStringSidToSidW(TRUSTED_INSTALLER, &ti))
        return false;
    const bool same = EqualSid(sid, ti) != FALSE;
    LocalFree(ti);
    return same;
}

// For display only: DOMAIN\name, or the plain name when the domain is empty. A SID that no account
// resolves to, such as a deleted user's, is shown in its S-1-... form, and "?" remains if even
// that fails.
QString sid_name(PSID sid)
{
    wchar_t name[256];
    wchar_t domain[256];
    // On input these are the buffer capacities; on success they become the lengths without the
    // terminator, which is why they can be passed to fromWCharArray.
    DWORD name_len = 256;
    DWORD domain_len = 256;
    SID_NAME_USE use;
    if (LookupAccountSidW(nullptr, sid, name, &name_len, domain, &domain_len, &use)) {
        const QString d = QString::fromWCharArray(domain, int(domain_len));
        const QString n = QString::fromWCharArray(name, int(name_len));
        return d.isEmpty() ? n : d + QLatin1Char('\\') + n;
    }
    wchar_t* text = nullptr;
    QString out = QStringLiteral("?");
    if (ConvertSidToStringSidW(sid, &text)) {
        out = QString::fromWCharArray(text);
        LocalFree(text);
    }
    return out;
}

// One matching bit is enough to count as writing. WRITE_DAC and WRITE_OWNER belong here because
// their holder can grant itself the rest. The Users mask in KORUMALI_SDDL, 0x1200a9, shares no bit
// with this set, so a folder made here passes kok_hak_karari().
constexpr ACCESS_MASK YAZMA = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE | WRITE_DAC
    | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

} // namespace

// Fills the description that kok_hak_karari() judges. Entries keep the order of the access list,
// and that order decides which trustee is named as the reason.
KlasorHaklari klasor_haklarini_oku(const QString& klasor)
{
    KlasorHaklari h;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    std::wstring path = wide(klasor);
    // `owner` and `dacl` will point into `sd`, so they are valid only until it is freed at the
    // end.
    const DWORD rc = GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                                           &dacl, nullptr, &sd);
    if (rc != ERROR_SUCCESS) {
        h.okunabildi = false;
        h.hata = error_text(rc);
        return h;
    }
    h.sahip = owner ? sid_name(owner) : QStringLiteral("?");
    // A missing owner counts as not an administrator, so the folder is refused.
    h.sahip_yonetici = owner && is_admin_sid(owner);
    if (!dacl) {
        // No list at all lets everyone do everything.
        h.girdiler << HakGirdisi{QStringLiteral("Everyone"), false, true, true, false};
    } else {
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* ace = nullptr;
            if (!GetAce(dacl, i, &ace))
                continue;
            const auto* header = static_cast<ACE_HEADER*>(ace);
            if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_DENIED_ACE_TYPE)
                continue;
            // Allowed and denied entries share their layout up to the SID.
            auto* entry = static_cast<ACCESS_ALLOWED_ACE*>(ace);
            PSID sid = &entry->SidStart;
            // For example, an inherit-only allow entry with full control for CREATOR OWNER gives
            // yazabilir and sadece_miras both true, and kok_hak_karari() passes over it.
            h.girdiler << HakGirdisi{sid_name(sid), is_admin_sid(sid), header->AceType == ACCESS_ALLOWED_ACE_TYPE,
                                     (entry->Mask & YAZMA) != 0, (header->AceFlags & INHERIT_ONLY_ACE) != 0};
        }
    }
    LocalFree(sd);
    return h;
}

// Creates only the last folder of the path: the parent must exist, and a folder already there is
// reported as an error, not corrected. korumali_haklari_uygula() is the one for existing folders.
QString korumali_klasor_olustur(const QString& klasor)
{
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(KORUMALI_SDDL, SDDL_REVISION_1, &sd, nullptr))
        return error_text(GetLastError());
    // Passing the descriptor at creation means the folder never exists, even briefly, with rights
    // inherited from its parent.
    SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), sd, FALSE};
    const std::wstring path = wide(klasor);
    const BOOL ok = CreateDirectoryW(path.c_str(), &sa);
    // Read before LocalFree, which could overwrite the thread's last error.
    const DWORD err = GetLastError();
    LocalFree(sd);
    return ok ? QString() : error_text(err);
}

// Takes owner and access list from the same SDDL text as creation, so a corrected folder and a new
// one end up with the same rights.
QString korumali_haklari_uygula(const QString& klasor)
{
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(KORUMALI_SDDL, SDDL_REVISION_1, &sd, nullptr))
        return error_text(GetLastError());
    PSID owner = nullptr;
    BOOL owner_defaulted = FALSE;
    PACL dacl = nullptr;
    BOOL dacl_present = FALSE;
    BOOL dacl_defaulted = FALSE;
    QString hata;
    // Both pointers refer to memory inside `sd`, so it must outlive the SetNamedSecurityInfoW
    // call.
    if (!GetSecurityDescriptorOwner(sd, &owner, &owner_defaulted)
        || !GetSecurityDescriptorDacl(sd, &dacl_present, &dacl, &dacl_defaulted)) {
        hata = error_text(GetLastError());
    } else {
        std::wstring path = wide(klasor);
        // The PROTECTED flag cuts inheritance from the parent; without it, Program Files'
        // inheritable entries would be merged back in. The call also passes the inheritable
        // entries on to what already lies below the folder. The group from the SDDL text is not
        // applied.
        const DWORD rc = SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                               OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION
                                                   | PROTECTED_DACL_SECURITY_INFORMATION,
                                               owner, nullptr, dacl, nullptr);
        if (rc != ERROR_SUCCESS)
            hata = error_text(rc);
    }
    LocalFree(sd);
    return hata;
}

} // namespace ostrafen
