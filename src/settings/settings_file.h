#pragma once
// The settings file gui_config.json: the four remembered values, how they are
// written, and what a load of the file applies.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <optional>

namespace ostrafen {

struct Settings {
    int kalici_mod_index = 0;
    int tek_mod_index = 0;
    bool antifailover_aktif = false;
    QString antifailover_aralik = QStringLiteral("5"); // the spin box's text, unchecked
    // The platform card's custom servers, each as it would be typed again.
    QStringList ozel_sunucular = {};

    friend bool operator==(const Settings&, const Settings&) = default;
};

namespace SettingsKey {
inline const QString KALICI_MOD_INDEX = QStringLiteral("kalici_mod_index");
inline const QString TEK_MOD_INDEX = QStringLiteral("tek_mod_index");
inline const QString ANTIFAILOVER_AKTIF = QStringLiteral("antifailover_aktif");
inline const QString ANTIFAILOVER_ARALIK = QStringLiteral("antifailover_aralik");
// Added later: files without it load as before, and programs that predate
// it skip it.
inline const QString OZEL_SUNUCULAR = QStringLiteral("ozel_sunucular");
} // namespace SettingsKey

// Logged at level sistem once a load has applied the interval.
inline const QString CONFIG_LOADED_MSG = QStringLiteral("Yapılandırma yüklendi.");

// A watchdog that was on at the last run is switched on this long after the
// load.
inline constexpr std::chrono::milliseconds WATCHDOG_RESUME_DELAY{600};

#ifdef Q_OS_WIN
inline constexpr bool NATIVE_CRLF = true;
#else
inline constexpr bool NATIVE_CRLF = false;
#endif

// The file's whole content: UTF-8 without a byte-order mark, "{" on its own
// line, the four members in fixed order, two-space indent, `"key": value`, a
// comma after all but the last, "}" with no line break after it. Lines end in
// CR LF when `crlf`, else LF. The interval is a JSON string; characters
// outside ASCII are written as themselves, quotes, backslashes, control
// characters and unpaired surrogates as escapes. Custom servers, when there
// are any, follow as a fifth member: a list of strings on one line.
QByteArray serialize_settings(const Settings& s, bool crlf = NATIVE_CRLF);

// Replaces the file at `path` with `s`, creating it if needed. The new content
// goes to a temporary file that replaces the old one only when complete, so a
// failed write leaves the old file as it was. Returns false on any failure;
// never throws.
bool save_settings_file(const QString& path, const Settings& s);

// What a load applies, in the order the caller must apply it. A field that is
// unset is not applied. The load stops at the first index that is not a
// number (or is a fraction inside the range): then nothing after it is set.
struct LoadPlan {
    // Select this entry in the permanent / one-shot drop-down and update its
    // remark. Unset when the stored index is out of range (skipped) or when
    // the load ended at or before it.
    std::optional<int> kalici;
    std::optional<int> tek;
    // Write this text into the interval box. Set exactly when the load got
    // that far; the write saves the file like any other write of the text,
    // even when the text is unchanged.
    std::optional<QString> aralik;
    // Log CONFIG_LOADED_MSG at level sistem (after writing the interval).
    bool log_loaded = false;
    // Switch the watchdog on WATCHDOG_RESUME_DELAY later.
    bool start_watchdog = false;
    // Restore these custom servers. Read from any file whose top level is an
    // object, however far the rest of the load got, so a broken index never
    // costs the list; the strings of the list, other items skipped.
    std::optional<QStringList> ozel_sunucular = {};

    friend bool operator==(const LoadPlan&, const LoadPlan&) = default;
};

// The plan for the file content `bytes`. Nothing at all is applied for a
// UTF-8 byte-order mark at the start, text that is not valid JSON (including
// invalid UTF-8 and numbers beyond the range of a double) or a top level that
// is not an object. When a key appears twice, the last one counts.
//
// Indexes: missing means 0; a number in 0..6 that is whole (2.0 counts as 2)
// is applied; a number outside 0..6 is skipped; a fraction inside the range,
// text, null, true/false, a list or an object ends the load.
// Interval: missing means "5"; text is taken unchanged; a whole number
// becomes its decimal digits; anything else becomes its compact JSON text
// ("2.5", "true", "null", "[1]", …), which is never a whole number.
// Watchdog: on for true, a non-zero number, or non-empty text, list or
// object; off otherwise and when missing.
//
// The JSON reader (QJsonDocument) is lenient in a few corners that no saved
// file reaches: an unknown escape such as \q reads as the letter, a raw
// control character inside a string is kept, and a U+FEFF that opens a
// string without escapes is dropped.
LoadPlan plan_settings_load(const QByteArray& bytes);

// The plan for the file at `path`: empty when it does not exist or cannot be
// read.
LoadPlan load_settings_file(const QString& path);

// The settings right after a load that started from `before`: the indexes and
// interval the plan sets, everything else as it was. The watchdog is switched
// on only later, so `antifailover_aktif` is left as it was (off at start-up).
Settings apply_load_plan(Settings before, const LoadPlan& plan);

} // namespace ostrafen
