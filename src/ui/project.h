#pragma once
#include <QString>

namespace ostrafen {

// The maker's project page, opened by the maker handle, the link badge and
// the information tab.
inline const QString PROJECT_URL = QStringLiteral("https://github.com/vellumor/ostrafen");
inline const QString MAKER_HANDLE = QStringLiteral("vellumor");

} // namespace ostrafen
