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

// A typed custom server as an entry (see CustomServerReader), or nothing
// when it is refused. The name is the host as shown (non-ASCII names in
// Unicode, lower case), followed by ":port" when the port is not 443; the
// host is what is connected to (non-ASCII names in their ACE form).
std::optional<PlatformEntry> parse_custom_server(const QString& text);

// Whether `name` is already used in `list` (exact, case-sensitive).
bool name_listed(const QList<PlatformEntry>& list, const QString& name);

// `entries` without those named `name` (removal of a custom row).
QList<PlatformEntry> without_name(const QList<PlatformEntry>& entries, const QString& name);

// "'{name}' zaten listede." — logged at level uyari.
QString duplicate_message(const QString& name);
// "Özel sunucu eklendi: {host}:{port}" — logged at level sistem; the host
// as the row shows it.
QString added_message(const PlatformEntry& entry);

// What pressing "Ekle" does with the field's text, given the whole list
// (default entries followed by custom ones) at that moment. A duplicate is
// an entry of the same name, or one that reaches the same host and port.
struct CustomAddOutcome {
    enum Kind {
        Refused,   // `refusal` by the field and in the log; the field keeps its text
        Duplicate, // log `log_message` at `log_level`, empty the field
        Added,     // append `entry`, empty the field, redraw, log
    };
    Kind kind = Refused;
    PlatformEntry entry;
    QString refusal;
    QString log_message;
    QString log_level;
    // Logged at bilgi after the addition, when a pasted path was dropped.
    QString dropped_message;
};
CustomAddOutcome custom_add_outcome(const QList<PlatformEntry>& list, const QString& text);

} // namespace ostrafen
