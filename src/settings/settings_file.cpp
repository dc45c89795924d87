/*
 * Writes the settings as hand-laid JSON text and turns a stored file back into a plan of what to
 * apply. Saving passes the serialized bytes to a QSaveFile, whose commit replaces the old file.
 * Loading parses the bytes into a LoadPlan without touching live settings; apply_load_plan then
 * lays the fields that are set over a Settings value. The order of the reads matters, because an
 * unusable index ends the load and leaves the later fields unset.
 */
#include "settings/settings_file.h"

#include "engine/modes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>
#include <QVariant>

#include <cmath>

namespace ostrafen {

namespace {

// A JSON string literal, as Python's json.dumps writes it with non-ASCII
// kept; an unpaired surrogate (only reachable through a "\ud800"-style
// escape in a loaded file) is escaped too, since UTF-8 cannot hold it.
QString json_string(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    const auto hex = [&out](char16_t c) {
        out += QStringLiteral("\\u%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Each continue goes on with the for loop, so a character with a short escape never
        // reaches the tests below the switch.
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); continue;
        case u'\\': out += QLatin1String("\\\\"); continue;
        case u'\n': out += QLatin1String("\\n"); continue;
        case u'\r': out += QLatin1String("\\r"); continue;
        case u'\t': out += QLatin1String("\\t"); continue;
        case u'\b': out += QLatin1String("\\b"); continue;
        case u'\f': out += QLatin1String("\\f"); continue;
        default: break;
        }
        if (c.unicode() < 0x20) {
            hex(c.unicode());
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Both halves of a valid pair are copied at once; the ++i keeps the low half from
            // being met again as an unpaired surrogate.
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate()) {
            hex(c.unicode());
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

// Apply uses the index, Skip leaves that one setting alone and reads on, End stops the load there.
enum class IndexStep { Apply, Skip, End };

// Writes index only when it returns Apply. With a count of 7, a stored 2.0 gives 2, while 7 and
// 6.5 are skipped and 2.5 ends the load.
IndexStep read_index(const QJsonObject& obj, const QString& key, qsizetype count, int& index)
{
    const QJsonValue v = obj.value(key);
    if (v.isUndefined()) {
        index = 0;
        return IndexStep::Apply;
    }
    if (!v.isDouble())
        return IndexStep::End;
    const double d = v.toDouble();
    // The range is tested before the fraction, which is why 6.5 skips instead of ending the load.
    // It also keeps the cast to int below within bounds.
    if (!(d >= 0 && d <= static_cast<double>(count - 1)))
        return IndexStep::Skip;
    if (d != std::trunc(d))
        return IndexStep::End;
    index = static_cast<int>(d);
    return IndexStep::Apply;
}

// The compact JSON text of any value, scalars included.
QString json_text(const QJsonValue& v)
{
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    // A QJsonDocument holds only an object or an array at its top, so the value is wrapped in an
    // array and the outer brackets are cut off again: [2.5] gives 2.5, and [[1]] gives [1].
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString interval_text(const QJsonValue& v)
{
    if (v.isUndefined())
        return QStringLiteral("5");
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        // The reader keeps whole numbers that fit 64 bits as integers; larger
        // whole values arrive as doubles.
        const QVariant var = v.toVariant();
        if (var.typeId() == QMetaType::LongLong)
            return QString::number(var.toLongLong());
        const double d = v.toDouble();
        // The 'f' format keeps plain digits, so 1e20 becomes 100000000000000000000. A fraction
        // such as 2.5 falls through to json_text.
        if (std::isfinite(d) && d == std::trunc(d))
            return QString::number(d, 'f', 0);
    }
    return json_text(v);
}

// Null and missing values take the default branch and read as off. The text "false" is not empty,
// so it reads as on.
bool truthy(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return v.toBool();
    case QJsonValue::Double: return v.toDouble() != 0;
    case QJsonValue::String: return !v.toString().isEmpty();
    case QJsonValue::Array: return !v.toArray().isEmpty();
    case QJsonValue::Object: return !v.toObject().isEmpty();
    default: return false;
    }
}

} // namespace

QByteArray serialize_settings(const Settings& s, bool crlf)
{
    const QString nl = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // The two-argument arg fills both places in one pass, so a "%1" or "%2" inside a value stays
    // as typed. Values must arrive as finished JSON text, since nothing is escaped here.
    const auto member = [](const QString& key, const QString& value) {
        return QStringLiteral("  \"%1\": %2").arg(key, value);
    };
    QString text = u'{' + nl;
    text += member(SettingsKey::KALICI_MOD_INDEX, QString::number(s.kalici_mod_index)) + u',' + nl;
    text += member(SettingsKey::TEK_MOD_INDEX, QString::number(s.tek_mod_index)) + u',' + nl;
    text += member(SettingsKey::ANTIFAILOVER_AKTIF,
                   s.antifailover_aktif ? QStringLiteral("true") : QStringLiteral("false"))
            + u',' + nl;
    text += member(SettingsKey::ANTIFAILOVER_ARALIK, json_string(s.antifailover_aralik));
    // The interval above is written without a comma. The list brings its own, so neither form
    // leaves a trailing comma before the closing brace.
    if (!s.ozel_sunucular.isEmpty()) {
        QStringList items;
        for (const QString& sunucu : s.ozel_sunucular)
            items << json_string(sunucu);
        text += u',' + nl + member(SettingsKey::OZEL_SUNUCULAR, u'[' + items.join(QStringLiteral(", ")) + u']');
    }
    text += nl + u'}';
    return text.toUtf8();
}

bool save_settings_file(const QString& path, const Settings& s)
{
    try {
        const QByteArray bytes = serialize_settings(s);
        // Until commit succeeds the old file stays in place; a return before that lets the
        // destructor discard the temporary one.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // commit() flushes the buffer itself but misses a short write there
        // (the disk filling up half-way) and would then put the truncated
        // file in place; flushing first surfaces it.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    } catch (...) {
        // A failed save is ignored by design; not even memory exhaustion may
        // take the window down from here.
        return false;
    }
}

LoadPlan plan_settings_load(const QByteArray& bytes)
{
    LoadPlan plan;
    // The reader would skip a byte-order mark; the file format forbids one.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return plan;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return plan;
    const QJsonObject obj = doc.object();

    // Must stay ahead of the indexes, whose End returns the plan as it stands. An empty array
    // still sets the field, to an empty list; a missing key or another type leaves it unset.
    const QJsonValue sunucular = obj.value(SettingsKey::OZEL_SUNUCULAR);
    if (sunucular.isArray()) {
        QStringList list;
        for (const QJsonValue& v : sunucular.toArray()) {
            if (v.isString())
                list << v.toString();
        }
        plan.ozel_sunucular = list;
    }

    // Shared by both reads, but used only after an Apply that has just written it, so the first
    // index cannot leak into the second.
    int index = 0;
    switch (read_index(obj, SettingsKey::KALICI_MOD_INDEX, KALICI_MODLAR.size(), index)) {
    case IndexStep::Apply: plan.kalici = index; break;
    case IndexStep::Skip: break;
    case IndexStep::End: return plan;
    }
    switch (read_index(obj, SettingsKey::TEK_MOD_INDEX, TEK_SEFERLIK_MODLAR.size(), index)) {
    case IndexStep::Apply: plan.tek = index; break;
    case IndexStep::Skip: break;
    case IndexStep::End: return plan;
    }
    // Skipped indexes still lead here: with 9 and 2 stored, kalici stays unset, tek becomes 2, and
    // the interval and watchdog are read as usual.
    plan.aralik = interval_text(obj.value(SettingsKey::ANTIFAILOVER_ARALIK));
    plan.log_loaded = true;
    plan.start_watchdog = truthy(obj.value(SettingsKey::ANTIFAILOVER_AKTIF));
    return plan;
}

LoadPlan load_settings_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // readAll cannot report a failure itself, so the error is checked before a partly read file
    // could be parsed.
    if (file.error() != QFileDevice::NoError)
        return {};
    return plan_settings_load(bytes);
}

Settings apply_load_plan(Settings before, const LoadPlan& plan)
{
    if (plan.kalici)
        before.kalici_mod_index = *plan.kalici;
    if (plan.tek)
        before.tek_mod_index = *plan.tek;
    if (plan.aralik)
        before.antifailover_aralik = *plan.aralik;
    // A list that is set but empty clears the servers; an unset one keeps those in before.
    if (plan.ozel_sunucular)
        before.ozel_sunucular = *plan.ozel_sunucular;
    return before;
}

} // namespace ostrafen
