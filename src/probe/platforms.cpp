/*
 * Holds the fixed default rows and turns typed text into a refusal, a duplicate or a new custom
 * row. custom_add_outcome reads the text through CustomServerReader, compares the entry with the
 * list it is given and words the log lines with the helpers above it. Nothing here changes a list
 * in place or logs; callers get values back and act on them.
 */
#include "probe/platforms.h"

#include "engine/collaborators.h"
#include "probe/custom_server.h"
#include "probe/platform_texts.h"

namespace ostrafen {

const QList<PlatformEntry> DEFAULT_PLATFORMS = {
    {QStringLiteral("Discord"), QStringLiteral("discord.com"), DEFAULT_PLATFORM_PORT},
    {QStringLiteral("Roblox"), QStringLiteral("www.roblox.com"), DEFAULT_PLATFORM_PORT},
    {QStringLiteral("Epic Games"), QStringLiteral("store.epicgames.com"), DEFAULT_PLATFORM_PORT},
    {QStringLiteral("Steam"), QStringLiteral("store.steampowered.com"), DEFAULT_PLATFORM_PORT},
    {QStringLiteral("YouTube"), QStringLiteral("www.youtube.com"), DEFAULT_PLATFORM_PORT},
    {QStringLiteral("Twitch"), QStringLiteral("www.twitch.tv"), DEFAULT_PLATFORM_PORT},
    {QStringLiteral("Twitter/X"), QStringLiteral("x.com"), DEFAULT_PLATFORM_PORT},
    {QStringLiteral("Reddit"), QStringLiteral("www.reddit.com"), DEFAULT_PLATFORM_PORT},
    {QStringLiteral("GitHub"), QStringLiteral("github.com"), DEFAULT_PLATFORM_PORT},
    {QStringLiteral("Spotify"), QStringLiteral("open.spotify.com"), DEFAULT_PLATFORM_PORT},
};

// Keeps the entry alone; custom_add_outcome calls the reader itself because it also needs the
// refusal and the dropped part.
std::optional<PlatformEntry> parse_custom_server(const QString& text)
{
    return CustomServerReader::read(text).entry;
}

bool name_listed(const QList<PlatformEntry>& list, const QString& name)
{
    for (const PlatformEntry& e : list)
        if (e.name == name)
            return true;
    return false;
}

QList<PlatformEntry> without_name(const QList<PlatformEntry>& entries, const QString& name)
{
    QList<PlatformEntry> kept;
    for (const PlatformEntry& e : entries)
        if (e.name != name)
            kept.append(e);
    return kept;
}

QString duplicate_message(const QString& name)
{
    return PlatformText::LOG_DUPLICATE.arg(name);
}

QString added_message(const PlatformEntry& entry)
{
    // The name without its port, an IPv6 address in brackets.
    const QString port = QString::number(entry.port);
    QString host = entry.name;
    // From sunucu.example.com:8080 the five characters of :8080 go. The check against 443 protects
    // a bare IPv6 address on that port: 2001:db8::443 would otherwise lose its last group.
    if (host.endsWith(u':' + port) && entry.port != DEFAULT_PLATFORM_PORT)
        host.chop(port.size() + 1);
    // With the port gone, two or more colons mark an IPv6 address: ::1 becomes [::1].
    if (host.count(u':') >= 2 && !host.startsWith(u'['))
        host = u'[' + host + u']';
    return PlatformText::LOG_ADDED.arg(host, port);
}

CustomAddOutcome custom_add_outcome(const QList<PlatformEntry>& list, const QString& text)
{
    CustomAddOutcome out;
    const CustomServerRead read = CustomServerReader::read(text);
    // Returns with `kind` still at its default, Refused, and `entry` empty.
    if (!read.entry) {
        out.refusal = read.refusal;
        out.log_message = read.refusal;
        out.log_level = LogLevel::UYARI;
        return out;
    }
    out.entry = *read.entry;
    bool duplicate = false;
    // Comparing names is not enough: a typed discord.com differs in name from the default row
    // Discord, yet reaches the same host and port.
    for (const PlatformEntry& e : list) {
        duplicate = duplicate || e.name == out.entry.name
            || (e.host.compare(out.entry.host, Qt::CaseInsensitive) == 0 && e.port == out.entry.port);
    }
    if (duplicate) {
        out.kind = CustomAddOutcome::Duplicate;
        out.log_message = duplicate_message(out.entry.name);
        out.log_level = LogLevel::UYARI;
    } else {
        out.kind = CustomAddOutcome::Added;
        out.log_message = added_message(out.entry);
        out.log_level = LogLevel::SISTEM;
        if (!read.dropped.isEmpty())
            out.dropped_message = PlatformText::LOG_PATH_DROPPED.arg(read.dropped);
    }
    return out;
}

} // namespace ostrafen
