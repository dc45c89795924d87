#pragma once
// Reads a custom server as the user types or pastes it: a host name (letters
// of any script, digits, hyphens, dots — non-ASCII names through IDNA), an
// IPv4 or IPv6 address, an optional port 1..65535, or an http(s):// address
// whose host and port are taken and whose path is dropped. Anything else is
// refused with the reason in Turkish.

#include "probe/platforms.h"

#include <QString>

#include <optional>

namespace ostrafen {

struct CustomServerRead {
    // Set when the text is a server; then `refusal` is empty.
    std::optional<PlatformEntry> entry;
    QString refusal;
    // What a pasted address held after its host and port ("/giris"), dropped.
    QString dropped;
};

class CustomServerReader {
public:
    static CustomServerRead read(const QString& text);

    // The text that reads back as `entry` ("örnek.test", "a.test:8080",
    // "https://oyun.test", "[::1]:8443"): what the settings file keeps.
    static QString text_of(const PlatformEntry& entry);
};

} // namespace ostrafen
