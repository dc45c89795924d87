#include "probe/platforms.h"

#include "engine/collaborators.h"
#include "probe/platform_texts.h"

#include <limits>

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

namespace {

// Optional blanks, optional sign, ASCII digits, optional blanks; nothing
// else. Saturates instead of overflowing.
std::optional<int> read_port(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    constexpr long long LIMIT = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = std::min(value * 10 + (c.unicode() - u'0'), LIMIT);
    }
    if (negative)
        return static_cast<int>(std::max(-value, static_cast<long long>(std::numeric_limits<int>::min())));
    return static_cast<int>(std::min(value, static_cast<long long>(std::numeric_limits<int>::max())));
}

} // namespace

std::optional<PlatformEntry> parse_custom_server(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(PlatformText::HINT_PREFIX))
        return std::nullopt;

    if (t.startsWith(QLatin1String("https://")))
        t.remove(0, 8);
    if (t.startsWith(QLatin1String("http://")))
        t.remove(0, 7);
    while (t.endsWith(u'/'))
        t.chop(1);

    PlatformEntry entry;
    entry.port = DEFAULT_PLATFORM_PORT;
    const qsizetype colon = t.lastIndexOf(u':');
    if (colon >= 0) {
        entry.host = t.left(colon);
        entry.port = read_port(QStringView(t).sliced(colon + 1)).value_or(DEFAULT_PLATFORM_PORT);
    } else {
        entry.host = t;
    }
    entry.name = entry.host;
    return entry;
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
    return PlatformText::LOG_ADDED.arg(entry.host, QString::number(entry.port));
}

CustomAddOutcome custom_add_outcome(const QList<PlatformEntry>& list, const QString& text)
{
    CustomAddOutcome out;
    const std::optional<PlatformEntry> entry = parse_custom_server(text);
    if (!entry)
        return out;
    out.entry = *entry;
    if (name_listed(list, entry->name)) {
        out.kind = CustomAddOutcome::Duplicate;
        out.log_message = duplicate_message(entry->name);
        out.log_level = LogLevel::UYARI;
    } else {
        out.kind = CustomAddOutcome::Added;
        out.log_message = added_message(*entry);
        out.log_level = LogLevel::SISTEM;
    }
    return out;
}

} // namespace ostrafen
