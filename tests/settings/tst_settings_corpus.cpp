// Generated settings files from a fixed seed. Structured files come with the
// plan their construction implies; mutated files only have to yield a
// well-formed plan that survives our own save and reload.

#include "settings/settings_file.h"
#include "settings_print.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

using namespace ostrafen;

namespace {

// Fixed, so that the case number in a failure message leads back to the same bytes on the next
// run. Adding or removing a draw in the generator changes the cases that follow it.
constexpr quint32 SEED = 20261215;
constexpr int STRUCTURED_CASES = 3000;
constexpr int MUTATED_CASES = 5000;

// What an index value does to the load: Apply stores it, Skip leaves its field unset and carries
// on, End stops there, so whatever would be loaded later stays unset.
enum class Step { Apply, Skip, End };

struct IndexValue {
    QByteArray json;
    Step step;
    int value = 0;
};

struct IntervalValue {
    QByteArray json;
    std::optional<QString> exact; // unset: any text that is not a whole number
};

struct FlagValue {
    QByteArray json;
    bool on;
};

// Optional blanks, optional sign, digits, optional blanks.
bool reads_as_whole_number(const QString& text)
{
    // Blanks go first and then a single sign, so " -12 " passes while "+ 5", "--5" and a lone "-"
    // do not. Length is not limited, as no number is computed.
    QStringView t = QStringView(text).trimmed();
    if (!t.isEmpty() && (t.front() == u'+' || t.front() == u'-'))
        t = t.sliced(1);
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

class Generator {
public:
    explicit Generator(quint32 seed)
        : _rng(seed)
    {
    }

    // Draws from 0 to n - 1, so n must be at least 1. Callers that choose a position in a possibly
    // empty array pass its size plus one.
    int below(int n) { return int(_rng.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }
    // The reference points into the list that was passed in, so callers with a local list copy the
    // element before they return.
    template <typename T> const T& pick(const QList<T>& list) { return list.at(below(int(list.size()))); }

    QByteArray blank()
    {
        static const QList<QByteArray> blanks = {"", "", " ", "\n", "\r\n", "\t", "  "};
        return pick(blanks);
    }

    IndexValue index()
    {
        // Covers the accepted range, 0 to 6. With v = 3 the spellings below are 3, 3.0, 3e0,
        // 30e-1, 0.3E1 and 3.000, which must all load as 3.
        const int v = below(7);
        switch (below(4)) {
        case 0: {
            const QByteArray n = QByteArray::number(v);
            const QList<QByteArray> forms = {n, n + ".0", n + "e0", QByteArray::number(v * 10) + "e-1", "0." + n + "E1",
                                             v == 0 ? QByteArray("-0") : n + ".000"};
            return {pick(forms), Step::Apply, v};
        }
        case 1: {
            // Range counts before wholeness: 6.5 and -0.5 have a fraction but lie outside 0 to 6,
            // so they are skipped and do not end the load.
            const QList<QByteArray> outside = {
                QByteArray::number(7 + below(1000)), QByteArray::number(-1 - below(1000)), "6.5", "-0.5", "7.25",
                "1e300", "-1e300", "123456789012345678901234567890", "9223372036854775807", "-9223372036854775808"};
            return {pick(outside), Step::Skip};
        }
        case 2: {
            // These lie inside the range but are not whole, from 0.001 up to 5.999, and end the
            // load; 25e-1 is 2.5 written with an exponent.
            const QList<QByteArray> fractions = {QByteArray::number(below(6)) + ".5", QByteArray::number(below(6)) + ".25",
                                                 "5.999", "0.001", "25e-1"};
            return {pick(fractions), Step::End};
        }
        default: {
            const QList<QByteArray> others = {"\"3\"", "\"\"", "null", "true", "false", "[]", "[1]", "{}", "{\"a\": 1}"};
            return {pick(others), Step::End};
        }
        }
    }

    // Text whose JSON form mixes raw characters and every kind of escape.
    IntervalValue text()
    {
        // The last two entries are halves of a surrogate pair. Mostly they end up alone in the
        // text, and the loader must still hand them back unchanged.
        static const QList<char16_t> alphabet = {u'5', u'1', u'0', u' ', u'a', u'Z', u'"', u'\\', u'/', u'\n', u'\t',
                                                 u'\r', 0x08, 0x0c, 0x01, 0x1f, 0x7f, u'ç', u'İ', u'ş', 0x2028,
                                                 0xd800, 0xdc00};
        QString value;
        QByteArray json = "\"";
        const int len = below(8);
        for (int i = 0; i < len; ++i) {
            if (chance(10)) { // a character outside the BMP, raw or as an escaped pair
                value += QStringLiteral("😀");
                json += chance(50) ? QByteArray("\xf0\x9f\x98\x80") : QByteArray("\\ud83d\\ude00");
                continue;
            }
            const char16_t c = pick(alphabet);
            value += QChar(c);
            // JSON forbids raw control characters, quotes and backslashes inside a string, and a
            // lone surrogate has no UTF-8 form, so toUtf8 would replace it and the expected value
            // would no longer match.
            const bool must_escape = c < 0x20 || c == u'"' || c == u'\\' || (c >= 0xd800 && c <= 0xdfff);
            if (!must_escape && chance(70)) {
                json += QString(QChar(c)).toUtf8();
            } else if (c == u'"' || c == u'\\' || c == u'/') {
                json += '\\';
                json += char(c);
            } else if (c == u'\n' && chance(50)) {
                json += "\\n";
            } else {
                json += "\\u" + QByteArray::number(uint(c), 16).rightJustified(4, '0');
            }
        }
        json += '"';
        return {json, value};
    }

    IntervalValue interval()
    {
        switch (below(3)) {
        case 0: {
            // The shift keeps the wide draw within 0 to 2^63 - 1, so negating it cannot overflow.
            // The expected text holds every digit, which catches a loader that goes through double
            // and rounds beyond 2^53.
            const qint64 n = chance(50) ? qint64(below(2000)) - 1000 : qint64(_rng.generate64() >> 1) * (chance(50) ? 1 : -1);
            return {QByteArray::number(n), QString::number(n)};
        }
        case 1: return text();
        default: {
            const QList<QByteArray> others = {"2.5", "-0.75", "1e-7", "true", "false", "null", "[]", "[5]",
                                              "{}", "{\"n\": 5}", "[\"5\"]"};
            return {pick(others), std::nullopt};
        }
        }
    }

    FlagValue flag()
    {
        // Zero in any spelling, null and empty strings, arrays or objects count as off, the rest
        // as on. The string "false" is on because it is not empty.
        static const QList<FlagValue> flags = {
            {"true", true}, {"false", false}, {"1", true}, {"0", false}, {"-3", true}, {"0.0", false},
            {"0.5", true}, {"\"\"", false}, {"\"x\"", true}, {"\"false\"", true}, {"[]", false}, {"[0]", true},
            {"{}", false}, {"{\"k\": 0}", true}, {"null", false}, {"-0", false}};
        return pick(flags);
    }

    QByteArray noise_value()
    {
        // The object with kalici_mod_index inside checks that a nested key is not mistaken for the
        // top-level one.
        static const QList<QByteArray> values = {"1", "\"x\"", "null", "[1, [2, {}]]", "{\"kalici_mod_index\": 9}",
                                                 "true", "-2.5e3"};
        return pick(values);
    }

    QRandomGenerator& rng() { return _rng; }

private:
    QRandomGenerator _rng;
};

// When interval_exact is false, expected.aralik is unset although the load may have reached it;
// the test then checks that text by its form only.
struct Case {
    QByteArray bytes;
    LoadPlan expected;
    bool interval_exact = true;
};

Case structured_case(Generator& g)
{
    QList<QByteArray> members;
    const auto member = [&g](const QString& key, const QByteArray& value) {
        return g.blank() + '"' + key.toUtf8() + '"' + g.blank() + ':' + g.blank() + value + g.blank();
    };

    LoadPlan plan;
    bool ended = false;
    bool interval_exact = true;
    // Appends the member and updates the plan together. After the load has ended, members are
    // still written to the file but no longer change the plan.
    const auto index_member = [&](const QString& key, std::optional<int>& field) {
        if (g.chance(15)) { // missing: 0
            if (!ended)
                field = 0;
            return;
        }
        // The earlier value's step is dropped on purpose: even one that would end the load has no
        // effect when a later duplicate replaces it.
        if (g.chance(10)) // an earlier value of the same key is overridden
            members.append(member(key, g.index().json));
        const IndexValue v = g.index();
        members.append(member(key, v.json));
        if (ended)
            return;
        if (v.step == Step::Apply)
            field = v.value;
        else if (v.step == Step::End)
            ended = true;
    };
    // The order of these two calls is the load order, whatever the order in the file: an End in
    // the first index leaves the second unset.
    index_member(SettingsKey::KALICI_MOD_INDEX, plan.kalici);
    index_member(SettingsKey::TEK_MOD_INDEX, plan.tek);

    // The value expected when the key is missing, as 0 is for an index and off for the flag.
    std::optional<QString> aralik = QStringLiteral("5");
    if (!g.chance(15)) {
        const IntervalValue v = g.interval();
        members.append(member(SettingsKey::ANTIFAILOVER_ARALIK, v.json));
        aralik = v.exact;
        interval_exact = v.exact.has_value();
    }
    bool on = false;
    if (!g.chance(15)) {
        const FlagValue f = g.flag();
        members.append(member(SettingsKey::ANTIFAILOVER_AKTIF, f.json));
        on = f.on;
    }
    for (int i = g.below(3); i > 0; --i)
        members.append(member(QStringLiteral("ek_%1").arg(g.below(100)), g.noise_value()));

    // Member order does not matter, except between duplicates of one key:
    // interleave the keys at random, keeping each key's own order.
    QList<QByteArray> ordered;
    while (!members.isEmpty()) {
        const QByteArray m = members.takeFirst();
        const QByteArray key = m.left(m.indexOf(':')).trimmed();
        // The random slot is only a lower limit. If the list is A1, B and A2 draws slot 0, the
        // loop raises it to 1, giving A1, A2, B, so A2 stays the value that counts.
        qsizetype at = g.below(int(ordered.size()) + 1);
        for (qsizetype j = 0; j < ordered.size(); ++j)
            if (ordered[j].left(ordered[j].indexOf(':')).trimmed() == key)
                at = std::max(at, j + 1); // after the earlier value of its key
        ordered.insert(at, m);
    }

    if (!ended) {
        plan.aralik = aralik;
        plan.log_loaded = true;
        plan.start_watchdog = on;
    }
    return {g.blank() + '{' + ordered.join(',') + '}' + g.blank(), plan, interval_exact};
}

// A failed check returns from this helper only, not from the test, so callers must look at
// QTest::currentTestFailed() afterwards.
void check_well_formed(const LoadPlan& p, const QByteArray& bytes)
{
    if (p.kalici)
        QVERIFY2(*p.kalici >= 0 && *p.kalici <= 6, bytes.constData());
    if (p.tek)
        QVERIFY2(*p.tek >= 0 && *p.tek <= 6, bytes.constData());
    QCOMPARE(p.log_loaded, p.aralik.has_value());
    QVERIFY(!p.start_watchdog || p.log_loaded);
    QVERIFY(!p.tek || p.log_loaded); // nothing ends the load after the one-shot index
    if (bytes.startsWith("\xEF\xBB\xBF"))
        QCOMPARE(p, LoadPlan{});

    // What the load leaves behind is saved and read back unchanged.
    if (p.log_loaded) {
        Settings s = apply_load_plan(Settings{}, p);
        // Set from the plan, so the comparison below does not depend on what apply_load_plan
        // leaves in this field.
        s.antifailover_aktif = p.start_watchdog;
        const LoadPlan again = plan_settings_load(serialize_settings(s, bytes.contains('\r')));
        QCOMPARE(again, (LoadPlan{s.kalici_mod_index, s.tek_mod_index, s.antifailover_aralik, true, s.antifailover_aktif}));
    }
}

// Makes one to four random edits on its own copy. Some change nothing, such as a bit flip at the
// end position, so the result can equal the input.
QByteArray mutate(Generator& g, QByteArray bytes)
{
    static const QList<QByteArray> tokens = {"{", "}", "[", "]", ",", ":", "\"", "\\", "1e400", "-", ".", "e",
                                             "\xef\xbb\xbf", "\xff", "\xc3", "null", "true", "0", "7", "2.5",
                                             "\"kalici_mod_index\"", "\"tek_mod_index\"", "\"antifailover_aktif\"",
                                             "\"antifailover_aralik\"", "\\u", "\\ud800", QByteArray(1, '\0')};
    for (int n = 1 + g.below(4); n > 0; --n) {
        // May equal the size, which lets the insertions append; the bit flip has to rule that
        // position out because there is no byte to change.
        const int pos = bytes.isEmpty() ? 0 : g.below(int(bytes.size()) + 1);
        switch (g.below(5)) {
        case 0:
            if (!bytes.isEmpty() && pos < bytes.size())
                bytes[pos] = char(bytes[pos] ^ (1 << g.below(8)));
            break;
        case 1: bytes.remove(pos, 1 + g.below(4)); break;
        case 2: bytes.insert(pos, g.pick(tokens)); break;
        case 3: bytes.insert(pos, char(g.below(256))); break;
        // Repeats up to 11 bytes from elsewhere in the text, which can double a bracket or part of
        // a key.
        default: bytes.insert(pos, bytes.mid(g.below(int(bytes.size()) + 1), g.below(12))); break;
        }
    }
    return bytes;
}

} // namespace

class TestSettingsCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void structured()
    {
        Generator g(SEED);
        for (int i = 0; i < STRUCTURED_CASES; ++i) {
            const Case c = structured_case(g);
            LoadPlan got = plan_settings_load(c.bytes);
            // Clearing the text after its form is checked lets the whole plan be compared with an
            // expectation that has none. If the loader had wrongly left it unset,
            // check_well_formed would notice, since log_loaded requires it.
            if (!c.interval_exact && got.aralik) {
                QVERIFY2(!reads_as_whole_number(*got.aralik), c.bytes.constData());
                QVERIFY2(!got.aralik->isEmpty(), c.bytes.constData());
                got.aralik = std::nullopt;
            }
            QVERIFY2(got == c.expected, (QByteArray::number(i) + ": " + c.bytes).constData());
            // Loaded afresh because got may have lost its interval above.
            check_well_formed(plan_settings_load(c.bytes), c.bytes);
            if (QTest::currentTestFailed())
                return;

            // A byte-order mark in front spoils any file.
            QCOMPARE(plan_settings_load("\xEF\xBB\xBF" + c.bytes), LoadPlan{});
        }
    }

    void mutated()
    {
        Generator g(SEED + 1);
        for (int i = 0; i < MUTATED_CASES; ++i) {
            // Indexes run from -1 to 7, one step beyond the accepted range on each side.
            Settings s{g.below(9) - 1, g.below(9) - 1, g.chance(50), QString::number(g.below(100))};
            QByteArray base = g.chance(50) ? serialize_settings(s, g.chance(50)) : structured_case(g).bytes;
            const QByteArray bytes = mutate(g, base);
            const LoadPlan p = plan_settings_load(bytes);
            check_well_formed(p, bytes);
            // Blanks after the text change nothing.
            QCOMPARE(plan_settings_load(bytes + " \r\n\t"), p);
            if (QTest::currentTestFailed()) {
                // Percent-encoding keeps zero bytes and broken UTF-8 visible; printed raw, the
                // text would stop at the first zero byte.
                qWarning("case %d: %s", i, bytes.toPercentEncoding().constData());
                return;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsCorpus)
#include "tst_settings_corpus.moc"
