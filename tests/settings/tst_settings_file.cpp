/*
 * Checks the settings file from three sides: the exact bytes written, what a load takes from given
 * bytes, and what a save leaves on disk. A load yields a LoadPlan, which apply_load_plan lays over
 * a Settings value, so the tests compare plans directly and then the text that the merged settings
 * serialize to. The load and serialize cases are rows of data, and each load row runs once from
 * memory and once through a real file. Saving is tested in temporary directories, including paths
 * that cannot be written and a write that is cut off.
 */
#include "settings/settings_file.h"
#include "settings_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace ostrafen;

// QtTest keeps column values in QVariant, so both types must be registered before addColumn and
// QFETCH can carry them. The macro has to stand at global scope, hence the qualified names.
Q_DECLARE_METATYPE(ostrafen::LoadPlan)
Q_DECLARE_METATYPE(ostrafen::Settings)

namespace {

// A load that got as far as the interval: the "loaded" line is logged.
LoadPlan reached(std::optional<int> kalici, std::optional<int> tek, const QString& aralik, bool watchdog = false)
{
    // The values are matched to fields by position. The two indexes share a type and so do the two
    // flags, so reordering the fields of LoadPlan would still compile but swap their meaning here.
    return LoadPlan{kalici, tek, aralik, true, watchdog};
}

// A load that ended at an index, with what was applied before it.
LoadPlan ended(std::optional<int> kalici = std::nullopt)
{
    // An index that ends the load is not itself applied, so `tek` is empty even when it was the
    // cause.
    return LoadPlan{kalici, std::nullopt, std::nullopt, false, false};
}

// Expected both for content that cannot be parsed and for a load stopped by its first index; the
// plan does not tell the two apart.
const LoadPlan NOTHING;

// The file right after a load, as LF text; `aralik` is the JSON literal.
QByteArray file_lf(int kalici, int tek, const QByteArray& aralik)
{
    // The flag is fixed at false because applying a plan leaves it as it is in the Settings
    // underneath; a true value in the file shows up only as the plan's watchdog. The caller
    // supplies the quotes and escapes of `aralik`.
    return "{\n  \"kalici_mod_index\": " + QByteArray::number(kalici) + ",\n  \"tek_mod_index\": "
           + QByteArray::number(tek) + ",\n  \"antifailover_aktif\": false,\n  \"antifailover_aralik\": " + aralik
           + "\n}";
}

// The marker text makes a failed open show up as a mismatch, where an empty array could pass for
// an empty file.
QByteArray read_all(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The file is closed when `f` leaves scope, so the bytes are on disk before the caller opens the
// path again.
bool write_all(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// QtTest runs a slot once for each row that the slot of the same name ending in `_data` adds;
// slots without one run once.
class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The bytes are compared exactly, so these rows fix the key order, the two-space indent and
    // the missing line end after the closing brace.
    void serialize_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("defaults, LF")
            << Settings{} << false
            << QByteArray("{\n  \"kalici_mod_index\": 0,\n  \"tek_mod_index\": 0,\n"
                          "  \"antifailover_aktif\": false,\n  \"antifailover_aralik\": \"5\"\n}");
        QTest::newRow("values, CRLF")
            << Settings{6, 3, true, "12"} << true
            << QByteArray("{\r\n  \"kalici_mod_index\": 6,\r\n  \"tek_mod_index\": 3,\r\n"
                          "  \"antifailover_aktif\": true,\r\n  \"antifailover_aralik\": \"12\"\r\n}");
        // The literal is split after \xa7 because a hex escape takes in every hex digit that
        // follows: unsplit, the "10" would become part of the escape.
        QTest::newRow("non-ASCII written as itself")
            << Settings{0, 0, false, "ç10 sn İ"} << false
            << QByteArray("{\n  \"kalici_mod_index\": 0,\n  \"tek_mod_index\": 0,\n  \"antifailover_aktif\": false,\n"
                          "  \"antifailover_aralik\": \"\xc3\xa7" "10 sn \xc4\xb0\"\n}");
        QTest::newRow("quotes, backslash, slash")
            << Settings{0, 0, false, "a\"b\\c/d"} << false << file_lf(0, 0, "\"a\\\"b\\\\c/d\"");
        QTest::newRow("control characters")
            << Settings{0, 0, false, QString::fromUtf8("\n\r\t\b\f\x01\x1f\x7f")} << false
            << file_lf(0, 0, "\"\\n\\r\\t\\b\\f\\u0001\\u001f\x7f\"");
        // Built from a QChar, since a C string literal would end at the NUL and give an empty
        // text.
        QTest::newRow("NUL") << Settings{0, 0, false, QString(QChar(0))} << false << file_lf(0, 0, "\"\\u0000\"");
        QTest::newRow("emoji and line separator as themselves")
            << Settings{0, 0, false, QString::fromUtf8("\xf0\x9f\x98\x80\xe2\x80\xa8")} << false
            << file_lf(0, 0, "\"\xf0\x9f\x98\x80\xe2\x80\xa8\"");
        // A lone surrogate has no valid UTF-8 form, so only an escape can preserve it. The x
        // matters: without it the two halves would join into one valid character.
        QTest::newRow("unpaired surrogates escaped")
            << Settings{0, 0, false, QString(QChar(0xd800)) + u'x' + QChar(0xdc00)} << false
            << file_lf(0, 0, "\"\\ud800x\\udc00\"");
        // Writing does not check the range. The same -1 is skipped when it is loaded.
        QTest::newRow("negative index written as is")
            << Settings{-1, 2, false, "5"} << false << file_lf(-1, 2, "\"5\"");
    }

    void serialize()
    {
        QFETCH(Settings, settings);
        QFETCH(bool, crlf);
        QFETCH(QByteArray, bytes);
        QCOMPARE(serialize_settings(settings, crlf), bytes);
    }

    void serialize_uses_platform_line_ends()
    {
        // The values differ from one another, so swapped fields would not go unnoticed by someone
        // reading a failure; only the choice of line ends is under test.
        const Settings s{1, 2, true, "3"};
#ifdef Q_OS_WIN
        QCOMPARE(serialize_settings(s), serialize_settings(s, true));
#else
        QCOMPARE(serialize_settings(s), serialize_settings(s, false));
#endif
    }

    // `after`: the file right after the load (written through the interval
    // write), empty when the load does not get that far and leaves the file.
    void load_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<LoadPlan>("plan");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("as written")
            << QByteArray("{\n  \"kalici_mod_index\": 3,\n  \"tek_mod_index\": 5,\n  \"antifailover_aktif\": false,\n"
                          "  \"antifailover_aralik\": \"12\"\n}")
            << reached(3, 5, "12") << file_lf(3, 5, "\"12\"");
        // The true flag reaches the plan as watchdog, while the text after the load still says
        // false.
        QTest::newRow("as written on Windows, watchdog on")
            << QByteArray("{\r\n  \"kalici_mod_index\": 3,\r\n  \"tek_mod_index\": 5,\r\n"
                          "  \"antifailover_aktif\": true,\r\n  \"antifailover_aralik\": \"12\"\r\n}")
            << reached(3, 5, "12", true) << file_lf(3, 5, "\"12\"");
        // A missing key counts as read with its default: the plan holds 0, not an empty optional
        // as it does for a skipped index.
        QTest::newRow("empty object: the defaults") << QByteArray("{}") << reached(0, 0, "5") << file_lf(0, 0, "\"5\"");
        QTest::newRow("blanks around") << QByteArray("\r\n\t {} \n") << reached(0, 0, "5") << file_lf(0, 0, "\"5\"");
        // Keys are matched by exact case, so the 4 under "Tek_mod_index" is passed over and `tek`
        // gets its default 0.
        QTest::newRow("other keys and cases ignored")
            << QByteArray(R"({"x": [1], "kalici_mod_index": 1, "Tek_mod_index": 4})") << reached(1, 0, "5")
            << file_lf(1, 0, "\"5\"");
        // The 9 alone would be skipped as out of range; it has no effect because the later 2
        // replaces it.
        QTest::newRow("last of two keys counts")
            << QByteArray(R"({"kalici_mod_index": 9, "kalici_mod_index": 2})") << reached(2, 0, "5")
            << file_lf(2, 0, "\"5\"");
        // The valid 2 does not rescue the load: the later value is a string, and that is the one
        // judged.
        QTest::newRow("last of two keys ends the load")
            << QByteArray(R"({"kalici_mod_index": 2, "kalici_mod_index": "2"})") << NOTHING << QByteArray();

        // Indexes: in range and whole, skipped, or the end of the load.
        QTest::newRow("kalici 9 skipped, the rest applied")
            << QByteArray(R"({"kalici_mod_index": 9, "tek_mod_index": 4, "antifailover_aralik": "7"})")
            << reached(std::nullopt, 4, "7") << file_lf(0, 4, "\"7\"");
        // 6 is the highest index accepted and 7 the first one skipped; at the lower end 0 is
        // accepted and -1 skipped.
        QTest::newRow("kalici 6") << QByteArray(R"({"kalici_mod_index": 6})") << reached(6, 0, "5")
                                  << file_lf(6, 0, "\"5\"");
        QTest::newRow("kalici 7 skipped") << QByteArray(R"({"kalici_mod_index": 7})") << reached(std::nullopt, 0, "5")
                                          << file_lf(0, 0, "\"5\"");
        QTest::newRow("kalici -1 skipped") << QByteArray(R"({"kalici_mod_index": -1, "tek_mod_index": 6})")
                                           << reached(std::nullopt, 6, "5") << file_lf(0, 6, "\"5\"");
        // The range decides before wholeness does: 6.5 and -0.5 lie outside 0 to 6 and are
        // skipped, while 2.5 lies inside and ends the load. The last two numbers are one past the
        // signed 64-bit limits, so a conversion to an integer before the range check could go
        // astray. `tek` being 2 proves the load went on.
        for (const char* big : {"7.5", "6.5", "-0.5", "1e300", "-1e300", "100000000000000000000000000",
                                "9223372036854775808", "-9223372036854775809"})
            QTest::addRow("kalici %s skipped", big)
                << ("{\"kalici_mod_index\": " + QByteArray(big) + ", \"tek_mod_index\": 2}")
                << reached(std::nullopt, 2, "5") << file_lf(0, 2, "\"5\"");
        // Wholeness is judged by value, not by spelling: 200e-2 has a negative exponent and still
        // equals 2.
        for (const char* whole : {"2.0", "2e0", "0.2e1", "200e-2"})
            QTest::addRow("kalici %s is 2", whole)
                << ("{\"kalici_mod_index\": " + QByteArray(whole) + "}") << reached(2, 0, "5") << file_lf(2, 0, "\"5\"");
        QTest::newRow("kalici -0 is 0") << QByteArray(R"({"kalici_mod_index": -0.0, "tek_mod_index": 1})")
                                        << reached(0, 1, "5") << file_lf(0, 1, "\"5\"");
        // There is no rounding, so 5.999 does not become 5 or 6, and true is not taken as 1. The
        // keys that follow are all valid, so a load that wrongly carried on would show them in the
        // plan.
        for (const char* stop : {"2.5", "0.5", "5.999", "\"3\"", "null", "[]", "[3]", "{}", "true", "false"})
            QTest::addRow("kalici %s ends the load", stop)
                << ("{\"kalici_mod_index\": " + QByteArray(stop)
                    + ", \"tek_mod_index\": 1, \"antifailover_aktif\": true, \"antifailover_aralik\": \"9\"}")
                << NOTHING << QByteArray();
        // The skipped `tek` is empty in the plan, yet the file shows 0, because applying the plan
        // leaves the default of Settings{} in place.
        QTest::newRow("tek 9 skipped") << QByteArray(R"({"kalici_mod_index": 4, "tek_mod_index": 9})")
                                       << reached(4, std::nullopt, "5") << file_lf(4, 0, "\"5\"");
        QTest::newRow("tek 6.5 skipped") << QByteArray(R"({"tek_mod_index": 6.5})") << reached(0, std::nullopt, "5")
                                         << file_lf(0, 0, "\"5\"");
        // There is no rollback: the 4 read before the bad value stays in the plan, while the
        // interval and watchdog after it are never reached.
        for (const char* stop : {"2.5", "\"1\"", "null", "[]", "{}", "true"})
            QTest::addRow("tek %s ends the load after kalici", stop)
                << ("{\"kalici_mod_index\": 4, \"tek_mod_index\": " + QByteArray(stop)
                    + ", \"antifailover_aktif\": true, \"antifailover_aralik\": \"9\"}")
                << ended(4) << QByteArray();
        // Skipping leaves no trace, so a skipped first index followed by a bad second one equals
        // an empty plan.
        QTest::newRow("kalici skipped, tek ends the load")
            << QByteArray(R"({"kalici_mod_index": 70, "tek_mod_index": "1"})") << NOTHING << QByteArray();

        // Interval: text unchanged, whole numbers as digits, anything else as
        // its JSON text.
        const auto aralik = [](const char* name, const QByteArray& json, const QString& text, const QByteArray& out) {
            // `json` is the value in the file, `text` the interval in the plan, and `out` the
            // literal that serializing this text gives.
            QTest::addRow("aralik %s", name) << ("{\"antifailover_aralik\": " + json + "}") << reached(0, 0, text)
                                              << file_lf(0, 0, out);
        };
        aralik("10", "10", "10", "\"10\"");
        aralik("-3", "-3", "-3", "\"-3\"");
        aralik("0", "0", "0", "\"0\"");
        // The minus sign of zero is dropped, so the digits are those of the value and not of the
        // source text.
        aralik("-0", "-0", "0", "\"0\"");
        aralik("10.0", "10.0", "10", "\"10\"");
        aralik("1E2", "1E2", "100", "\"100\"");
        // A double cannot hold 1e26 exactly; the expected digits are the nearest double written
        // out in full, without an exponent.
        aralik("beyond 64 bits", "1e26", "100000000000000004764729344", "\"100000000000000004764729344\"");
        aralik("2.5", "2.5", "2.5", "\"2.5\"");
        aralik("true", "true", "true", "\"true\"");
        aralik("false", "false", "false", "\"false\"");
        aralik("null", "null", "null", "\"null\"");
        // The JSON text is the compact form, so the blank after the comma is lost.
        aralik("list", "[1, 2]", "[1,2]", "\"[1,2]\"");
        // The interval becomes a text that contains quotes, which are then escaped when it is
        // written as a string.
        aralik("object", "{\"a\": \"b\"}", "{\"a\":\"b\"}", "\"{\\\"a\\\":\\\"b\\\"}\"");
        aralik("text", "\"abc\"", "abc", "\"abc\"");
        aralik("empty text", "\"\"", "", "\"\"");
        aralik("padded digits", "\" 10 \"", " 10 ", "\" 10 \"");
        aralik("non-ASCII", "\"\xc3\xa7" "10\"", "ç10", "\"\xc3\xa7" "10\"");
        aralik("escapes", "\"a\\\"b\\\\c\\n\\u00e7\\/\"", "a\"b\\c\nç/", "\"a\\\"b\\\\c\\n\xc3\xa7/\"");
        aralik("NUL", "\"\\u0000\"", QString(QChar(0)), "\"\\u0000\"");
        aralik("escaped pair", "\"\\ud83d\\ude00\"", "😀", "\"\xf0\x9f\x98\x80\"");
        aralik("unpaired surrogate", "\"\\ud800\"", QString(QChar(0xd800)), "\"\\ud800\"");

        // Watchdog: switched on for truthy values only, and only when the
        // load gets that far.
        const auto aktif = [](const char* json, bool on) {
            // The indexes and interval are left to their defaults, so only the watchdog can differ
            // between these rows.
            QTest::addRow("aktif %s", json) << ("{\"antifailover_aktif\": " + QByteArray(json) + "}")
                                            << reached(0, 0, "5", on) << file_lf(0, 0, "\"5\"");
        };
        aktif("true", true);
        aktif("false", false);
        aktif("1", true);
        aktif("-2", true);
        aktif("0.001", true);
        aktif("0", false);
        aktif("-0.0", false);
        aktif("\"\"", false);
        // A text counts by its length, not its content: "false" and "0" both switch the watchdog
        // on.
        aktif("\"false\"", true);
        aktif("\"0\"", true);
        aktif("[]", false);
        // Lists and objects count by whether they have elements, so a list holding only 0 is on.
        aktif("[0]", true);
        aktif("{}", false);
        aktif("{\"a\": null}", true);
        aktif("null", false);

        // Not applied at all.
        const auto nothing = [](const char* name, const QByteArray& bytes) {
            QTest::addRow("nothing: %s", name) << bytes << NOTHING << QByteArray();
        };
        nothing("empty file", "");
        nothing("byte-order mark", "\xef\xbb\xbf{\"kalici_mod_index\": 3}");
        // The size is given because the zero bytes would otherwise end the array at the first of
        // them.
        nothing("UTF-16", QByteArray("\xff\xfe{\0}\0", 6));
        nothing("cut short", "{\"kalici_mod_index\": 3");
        nothing("list", "[{\"kalici_mod_index\": 3}]");
        nothing("number", "5");
        nothing("text", "\"x\"");
        nothing("null", "null");
        nothing("two objects", "{} {}");
        // The size 3 takes in the NUL after the braces; without it this would be a plain, valid
        // empty object.
        nothing("NUL after the object", QByteArray("{}\0", 3));
        nothing("trailing comma", "{\"kalici_mod_index\": 3,}");
        nothing("single quotes", "{'kalici_mod_index': 3}");
        nothing("comment", "// ayar\n{}");
        nothing("NaN", "{\"antifailover_aralik\": NaN}");
        nothing("Infinity", "{\"kalici_mod_index\": Infinity}");
        // A number that overflows a double refuses the whole document, unlike 1e300, which still
        // parses and is merely skipped as an index.
        nothing("number beyond double", "{\"antifailover_aralik\": 1e400}");
        nothing("leading zero", "{\"kalici_mod_index\": 03}");
        nothing("invalid UTF-8", "{\"antifailover_aralik\": \"\xff\"}");
        nothing("overlong UTF-8", "{\"antifailover_aralik\": \"\xc0\xaf\"}");
        nothing("encoded surrogate", "{\"antifailover_aralik\": \"\xed\xa0\x80\"}");
        // Together with the next row this places the depth limit somewhere between about 100 and
        // 2000 levels, without fixing it.
        nothing("nested too deep", "{\"x\": " + QByteArray(2000, '[') + QByteArray(2000, ']') + "}");
        QTest::newRow("moderate nesting is fine")
            << ("{\"x\": " + QByteArray(100, '[') + QByteArray(100, ']') + ", \"kalici_mod_index\": 5}")
            << reached(5, 0, "5") << file_lf(5, 0, "\"5\"");
    }

    void load()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(LoadPlan, plan);
        QFETCH(QByteArray, after);

        const LoadPlan got = plan_settings_load(bytes);
        QCOMPARE(got, plan);
        // Logging and a present interval must go together: a load that stops earlier reports
        // nothing as loaded.
        QCOMPARE(got.log_loaded, got.aralik.has_value());
        if (after.isEmpty()) {
            QVERIFY(!got.aralik);
        } else {
            QVERIFY(got.aralik);
            // `after` holds LF text, so the line ends are fixed here to keep the result the same
            // on each platform.
            QCOMPARE(serialize_settings(apply_load_plan(Settings{}, got), false), after);
        }

        // The same through a file on disk.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("gui_config.json");
        QVERIFY(write_all(path, bytes));
        QCOMPARE(load_settings_file(path), plan);
    }

    void load_missing_or_unreadable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(load_settings_file(dir.filePath("gui_config.json")), NOTHING);
        // The directory itself exists but cannot be read as a file; the result is the same as for
        // a missing one.
        QCOMPARE(load_settings_file(dir.path()), NOTHING);
    }

    void apply_keeps_unset_values()
    {
        // No field has its default value, so a field that was reset instead of kept would show.
        const Settings before{5, 6, true, "x"};
        QCOMPARE(apply_load_plan(before, NOTHING), before);
        QCOMPARE(apply_load_plan(before, ended(2)), (Settings{2, 6, true, "x"}));
        // The plan's watchdog is false and the flag still stays true. The extra parentheses keep
        // the macro from splitting the braces at their commas.
        QCOMPARE(apply_load_plan(before, reached(std::nullopt, 1, "8", false)), (Settings{5, 1, true, "8"}));
    }

    // Whatever is saved is loaded back as it was.
    void round_trip_data()
    {
        QTest::addColumn<Settings>("settings");
        // Includes surrogates alone and in reversed order, which never form a pair, and "%1 %2",
        // which would be damaged if the text went through QString::arg as a pattern.
        const QStringList texts = {"", "5", "ç", "\"", "\\", "\n\r\t\b\f", QString::fromUtf8("\x01\x1f\x7f"),
                                   QString::fromUtf8("\xe2\x80\xa8"), "😀", QString(QChar(0)),
                                   QString(QChar(0xd800)), QString(QChar(0xdc00)),
                                   QString(QChar(0xdc00)) + QChar(0xd800), u'a' + QString(QChar(0xd83d)),
                                   "{\"a\": 1}", "%1 %2"};
        int i = 0;
        for (const QString& t : texts) {
            // The remainders keep both indexes within 0 to 6, where a load accepts them. Row 8,
            // for example, gets 1, 24 % 7 = 3 and true.
            QTest::addRow("text %d", i) << Settings{i % 7, (i * 3) % 7, i % 2 == 0, t};
            ++i;
        }
    }
    void round_trip()
    {
        QFETCH(Settings, settings);
        for (bool crlf : {false, true}) {
            const LoadPlan p = plan_settings_load(serialize_settings(settings, crlf));
            // The saved flag is expected back as the plan's watchdog.
            QCOMPARE(p, reached(settings.kalici_mod_index, settings.tek_mod_index, settings.antifailover_aralik,
                                settings.antifailover_aktif));
        }
    }

    void save_creates_and_replaces()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("gui_config.json");
        QVERIFY(save_settings_file(path, Settings{}));
        QCOMPARE(read_all(path), serialize_settings(Settings{}));
        const Settings s{2, 4, true, "ç10"};
        QVERIFY(save_settings_file(path, s));
        QCOMPARE(read_all(path), serialize_settings(s));
        // Hidden and system files are listed too, so a leftover temporary file would be found
        // whatever its attributes.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"gui_config.json"});
    }

    void save_to_unusable_path_fails()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The path is a directory: it stays one.
        const QString sub = dir.filePath("gui_config.json");
        QVERIFY(QDir().mkdir(sub));
        // A failed save must return false and must not remove or replace what is at the path.
        QVERIFY(!save_settings_file(sub, Settings{}));
        QVERIFY(QFileInfo(sub).isDir());
        // The directory does not exist: nothing is created.
        QVERIFY(!save_settings_file(dir.filePath("yok/gui_config.json"), Settings{}));
        QVERIFY(!QFileInfo::exists(dir.filePath("yok")));
    }

    // A write that runs out of room half-way (the file-size limit stands in
    // for a full disk) leaves the old file in place and no stray file.
    void save_cut_short_keeps_old_file()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("gui_config.json");
        const QByteArray old = "eski içerik, olduğu gibi kalmalı";
        // Written before the limit is lowered, because this text is itself longer than 16 bytes.
        QVERIFY(write_all(path, old));

        // By default this signal ends the process. Ignored, it lets the oversized write fail with
        // an error that the save can report.
        const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        // Only the soft limit goes down. The hard limit stays, so an unprivileged process may
        // raise the soft one again.
        limited.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        // The result is kept for later because the limit and the handler apply to the whole
        // process: a failing check here would return from the test before they are restored.
        const bool ok = save_settings_file(path, Settings{1, 1, true, QString(200, u'9')});
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous_handler);

        QVERIFY(!ok);
        QCOMPARE(read_all(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"gui_config.json"});
#else
        QSKIP("needs a per-process file-size limit");
#endif
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
