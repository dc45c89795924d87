#pragma once
// The platform list: ten fixed default entries, custom servers the user types
// in, and the rules for turning a typed text into a custom entry.

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace ostrafen {

// One row of the platform list. `name` is what the row shows and identifies
// the entry in results, log lines and advice; it is unique within the list.
// `port` is kept as typed, even outside 1..65535 (such an entry simply never
// connects).
struct PlatformEntry {
    PlatformEntry() = default;
    PlatformEntry(QString name_, QString host_, int port_ = 443, bool https_ = false, QString port_text_ = {})
        : name(std::move(name_)), host(std::move(host_)), port(port_), https(https_), port_text(std::move(port_text_))
    {
    }

    QString name;
    QString host;
    int port = 443;
    // Typed with "https://": tested with TLS whatever the port.
    bool https = false;
    // The port as typed, in decimal and unclamped, for the log line; empty
    // for the default entries (then `port` is what was meant).
    QString port_text;

    friend bool operator==(const PlatformEntry&, const PlatformEntry&) = default;
};

inline constexpr int DEFAULT_PLATFORM_PORT = 443;

// Discord, Roblox, Epic Games, Steam, YouTube, Twitch, Twitter/X, Reddit,
// GitHub, Spotify — in this order, each at its public web host, port 443.
extern const QList<PlatformEntry> DEFAULT_PLATFORMS;

// Reads a typed custom server: trimmed; nothing for an empty text or one
// beginning with "örn"; one leading "https://" and then one "http://" removed
// (lower case only); every trailing "/" removed; then split at the last ":"
// into host and port. The port is a decimal whole number with optional blanks
// around it and an optional sign, otherwise 443; 443 also when there is no
// ":". A number beyond int saturates at INT_MIN/INT_MAX in `port` (still no
// valid port) but keeps its digits in `port_text`. The name is the host. A
// path or a scheme in capitals is not removed: it stays in the host.
std::optional<PlatformEntry> parse_custom_server(const QString& text);

// Whether `name` is already used in `list` (exact, case-sensitive).
bool name_listed(const QList<PlatformEntry>& list, const QString& name);

// `entries` without those named `name` (removal of a custom row).
QList<PlatformEntry> without_name(const QList<PlatformEntry>& entries, const QString& name);

// "'{name}' zaten listede." — logged at level uyari.
QString duplicate_message(const QString& name);
// "Özel sunucu eklendi: {host}:{port}" — logged at level sistem.
QString added_message(const PlatformEntry& entry);

// What pressing "Ekle" does with the field's text, given the whole list
// (default entries followed by custom ones) at that moment.
struct CustomAddOutcome {
    enum Kind {
        Ignored,   // empty or the hint: nothing changes, nothing is logged
        Duplicate, // log `log_message` at `log_level`, empty the field
        Added,     // append `entry`, empty the field, redraw, log
    };
    Kind kind = Ignored;
    PlatformEntry entry;
    QString log_message;
    QString log_level;
};
CustomAddOutcome custom_add_outcome(const QList<PlatformEntry>& list, const QString& text);

} // namespace ostrafen
