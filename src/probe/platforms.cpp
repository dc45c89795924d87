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

struct TypedPort {
    int value;    // saturated at the ends of int
    QString text; // the same number in decimal, unclamped
};

// Optional blanks, optional sign, ASCII digits, optional blanks; nothing
// else. Saturates instead of overflowing; the text keeps every digit.
std::optional<TypedPort> read_port(QStringView text)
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
    QString digits;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = std::min(value * 10 + (c.unicode() - u'0'), LIMIT);
        if (!digits.isEmpty() || c != u'0')
            digits += c;
    }
    if (digits.isEmpty())
        return TypedPort{0, QStringLiteral("0")};
    if (negative)
        return TypedPort{static_cast<int>(std::max(-value, static_cast<long long>(std::numeric_limits<int>::min()))),
                         u'-' + digits};
    return TypedPort{static_cast<int>(std::min(value, static_cast<long long>(std::numeric_limits<int>::max()))), digits};
}

} // namespace

std::optional<PlatformEntry> parse_custom_server(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(PlatformText::HINT_PREFIX))
        return std::nullopt;

    PlatformEntry entry;
    if (t.startsWith(QLatin1String("https://"))) {
        t.remove(0, 8);
        entry.https = true;
    }
    if (t.startsWith(QLatin1String("http://")))
        t.remove(0, 7);
    while (t.endsWith(u'/'))
        t.chop(1);

    entry.port = DEFAULT_PLATFORM_PORT;
    const qsizetype colon = t.lastIndexOf(u':');
    std::optional<TypedPort> typed;
    if (colon >= 0) {
        entry.host = t.left(colon);
        typed = read_port(QStringView(t).sliced(colon + 1));
    } else {
        entry.host = t;
    }
    entry.port = typed ? typed->value : DEFAULT_PLATFORM_PORT;
    entry.port_text = typed ? typed->text : QString::number(DEFAULT_PLATFORM_PORT);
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
    return PlatformText::LOG_ADDED.arg(entry.host, entry.port_text.isEmpty() ? QString::number(entry.port)
                                                                            : entry.port_text);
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
