#pragma once
// Console output of Windows tools and of the engine arrives in the Turkish
// ANSI code page. Decoding it with our own table gives the same text on every
// system, so the tests on Linux see what the panel sees on Windows.

#include <QByteArray>
#include <QString>

namespace ostrafen {

// Windows code page 1254; each byte the code page leaves undefined (0x81,
// 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E) becomes U+FFFD.
QString cp1254_decode(const QByteArray& bytes);

// CR LF and a lone CR both become LF.
QString normalize_line_ends(const QString& text);

} // namespace ostrafen
