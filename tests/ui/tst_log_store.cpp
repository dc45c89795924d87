/*
 * Exercises LogStore, which takes log records as UTF-8 bytes and gives them back as lines
 * addressed by index. The helpers in the unnamed namespace fill a store and read all messages
 * back, so the tests on splitting, encoding and chunking can compare whole lists. The later tests
 * pass their own row callback to append, because pixel offsets follow from the row count that the
 * callback returns for a line. Each test builds its own store, so no state passes between them.
 */
#include "ui/log/log_store.h"

#include <QTest>

#include <cstdint>

using namespace ostrafen;

namespace {

const QString STAMP = QStringLiteral("09:05:07");
const QString ICON = QStringLiteral("ℹ");

// One row per line, whatever its length.
std::uint32_t one_row(std::uint32_t)
{
    return 1;
}

// The look and stamp default to fixed values, so a test names only what it checks. An empty
// message becomes an empty byte array here and must still produce one line.
void add(LogStore& s, const QString& msg, std::uint8_t look = 0, const QString& stamp = STAMP)
{
    s.append(stamp, look, msg.toUtf8(), one_row);
}

QStringList messages(const LogStore& s)
{
    QStringList out;
    for (qsizetype i = 0; i < s.size(); ++i)
        out << s.message(i);
    return out;
}

} // namespace

class TestLogStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void a_record_splits_at_line_breaks_data()
    {
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one line") << QStringLiteral("a b") << QStringList{QStringLiteral("a b")};
        QTest::newRow("empty") << QString() << QStringList{QString()};
        QTest::newRow("LF") << QStringLiteral("a\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // The first CR has no LF after it and is a break of its own; the second pairs with the LF.
        // That makes two breaks, with an empty line between them.
        QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb")
                                  << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        // In this order the two characters do not pair up, so they count as two breaks.
        QTest::newRow("LF CR") << QStringLiteral("a\n\rb")
                               << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        QTest::newRow("blank line") << QStringLiteral("a\n\nb")
                                    << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        // A break at the very end still opens a last, empty line.
        QTest::newRow("trailing LF") << QStringLiteral("a\n") << QStringList{QStringLiteral("a"), QString()};
        QTest::newRow("only CR LF") << QStringLiteral("\r\n") << QStringList{QString(), QString()};
        // This separator reaches the store as three UTF-8 bytes, so a search for CR and LF alone
        // would miss it.
        QTest::newRow("paragraph separator")
            << QStringLiteral("a\u2029b") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // A line separator breaks the row, not the logical line.
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QStringList{QStringLiteral("a\u2028b")};
    }
    void a_record_splits_at_line_breaks()
    {
        QFETCH(QString, msg);
        QFETCH(QStringList, lines);
        LogStore s;
        // The neighbours carry look 1 and the tested record look 3. The record's lines therefore
        // start at index 1, and a look or stamp leaking across a record border would show.
        add(s, QStringLiteral("önce"), 1);
        add(s, msg, 3);
        add(s, QStringLiteral("sonra"), 1);

        QCOMPARE(s.size(), lines.size() + 2);
        QCOMPARE(messages(s).mid(1, lines.size()), lines);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(s.is_first(1 + i), i == 0);
            QCOMPARE(s.look(1 + i), std::uint8_t(3));
            // Only the first line of a record reports the stamp; continuation lines give an empty
            // string, and text() leaves their prefix out as well.
            QCOMPARE(s.stamp(1 + i), i == 0 ? STAMP : QString());
        }
        QCOMPARE(s.text(1, ICON), QStringLiteral("[09:05:07] ℹ ") + lines.first());
        if (lines.size() > 1)
            QCOMPARE(s.text(2, ICON), lines.at(1));
        QCOMPARE(s.message(s.size() - 1), QStringLiteral("sonra"));
        QVERIFY(s.is_first(s.size() - 1));
    }

    void text_comes_back_as_it_went_in_data()
    {
        QTest::addColumn<QString>("msg");
        QTest::newRow("Turkish") << QStringLiteral("ğüşıöç ĞÜŞİÖÇ");
        QTest::newRow("outside the BMP") << QStringLiteral("🛡 kalkan 𝄞");
        // The length is given because the text holds a NUL at index 1; without it the conversion
        // would stop after "a".
        QTest::newRow("NUL and tab") << QString::fromUtf16(u"a\0b\tc", 5);
        QTest::newRow("replacement char") << QStringLiteral("\uFFFD");
    }
    void text_comes_back_as_it_went_in()
    {
        QFETCH(QString, msg);
        LogStore s;
        add(s, msg);
        // A second, longer line shows that the first one ends where it should and that reading
        // starts at the right byte.
        add(s, msg + msg);
        QCOMPARE(s.message(0), msg);
        QCOMPARE(s.message(1), msg + msg);
    }

    void lines_across_chunks_and_one_larger_than_a_chunk()
    {
        // Several megabytes: lines end where chunks end, and a line bigger
        // than a chunk gets one of its own between small ones.
        LogStore s;
        QStringList expected;
        for (int i = 0; i < 30000; ++i) {
            // The tail grows from 0 to 96 two-byte letters and starts again, so chunk borders meet
            // lines of many different lengths.
            expected << QStringLiteral("satır %1 ").arg(i) + QStringLiteral("ğ").repeated(i % 97);
            add(s, expected.last());
            if (i == 20000) {
                // Eight UTF-8 bytes repeated 400000 times make one line of 3.2 million bytes.
                expected << QStringLiteral("büyük ").repeated(400000);
                add(s, expected.last());
            }
        }
        QCOMPARE(messages(s), expected);
    }

    void stamps_belong_to_their_batch()
    {
        LogStore s;
        add(s, QStringLiteral("a"), 0, QStringLiteral("10:00:00"));
        // Same stamp as the record before, yet "b" at index 1 still reports it, while its
        // continuation "c" at index 2 does not.
        add(s, QStringLiteral("b\nc"), 0, QStringLiteral("10:00:00"));
        add(s, QStringLiteral("d"), 0, QStringLiteral("10:00:01"));
        add(s, QStringLiteral("e"), 0, QStringLiteral("10:00:00")); // the clock went back
        QCOMPARE(s.stamp(0), QStringLiteral("10:00:00"));
        QCOMPARE(s.stamp(1), QStringLiteral("10:00:00"));
        QCOMPARE(s.stamp(2), QString());
        QCOMPARE(s.stamp(3), QStringLiteral("10:00:01"));
        QCOMPARE(s.stamp(4), QStringLiteral("10:00:00"));

        s.clear();
        QVERIFY(s.empty());
        // With no lines there is no index to clamp to, so the lookup answers -1.
        QCOMPARE(s.line_at(0, 10, 6), qsizetype(-1));
        add(s, QStringLiteral("yeni"), 0, QStringLiteral("11:00:00"));
        QCOMPARE(s.text(0, ICON), QStringLiteral("[11:00:00] ℹ yeni"));
    }

    void the_shown_length_counts_the_prefix_on_first_lines_only()
    {
        LogStore s;
        std::vector<std::uint32_t> asked;
        // The callback runs once for each line with the length that line will show. The prefix
        // takes 13 units (10 for the bracketed time, a space, the icon, a space), so "abc" gives
        // 16 and "de" just 2.
        s.append(STAMP, 0, QByteArrayView("abc\nde"), [&asked](std::uint32_t chars) {
            asked.push_back(chars);
            return 1u;
        });
        // "[09:05:07] ℹ abc" and "de"
        QCOMPARE(asked, (std::vector<std::uint32_t>{16, 2}));
        QCOMPARE(s.chars(0), 16u);
        QCOMPARE(qsizetype(s.chars(0)), s.text(0, ICON).size());
        QCOMPARE(s.chars(1), 2u);

        // UTF-16 units, whatever the UTF-8 length: "ğ" is one, "🛡" two.
        add(s, QStringLiteral("ğ🛡"));
        QCOMPARE(qsizetype(s.chars(2)), s.text(2, ICON).size());
        // 13 for the prefix, 1 for the letter and 2 for the surrogate pair, although the message
        // is six bytes long.
        QCOMPARE(s.chars(2), 16u);
    }

    void offsets_map_to_lines_and_back()
    {
        // More lines than one height block, of 1 to 7 rows each.
        constexpr int ROW = 13;
        constexpr int GAP = 6;
        LogStore s;
        int n = 0;
        for (int i = 0; i < 1500; ++i)
            s.append(STAMP, 0, QByteArrayView("x"), [&n](std::uint32_t) { return std::uint32_t(n++ % 7 + 1); });

        qint64 top = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            QCOMPARE(s.top_of(i, ROW, GAP), top);
            const qint64 h = qint64(s.rows(i)) * ROW + GAP;
            qint64 found_top = -1;
            QCOMPARE(s.line_at(top, ROW, GAP, &found_top), i);
            QCOMPARE(found_top, top);
            QCOMPARE(s.line_at(top + h - 1, ROW, GAP), i);
            top += h;
        }
        QCOMPARE(s.total_height(ROW, GAP), top);
        // Offsets above the first line or below the last are clamped to the nearest line.
        QCOMPARE(s.line_at(-50, ROW, GAP), qsizetype(0));
        QCOMPARE(s.line_at(top + 1000, ROW, GAP), s.size() - 1);

        // A line laid out at last: everything after it moves by the change.
        const qint64 after = s.top_of(1200, ROW, GAP);
        QVERIFY(!s.measured(700));
        // Four more rows of 13 px push later lines down by 52 px; the gap is counted once per line
        // and does not grow. The last argument marks the row count as measured.
        s.set_rows(700, s.rows(700) + 4, true);
        QVERIFY(s.measured(700));
        QCOMPARE(s.top_of(1200, ROW, GAP), after + 4 * ROW);
        QCOMPARE(s.total_height(ROW, GAP), top + 4 * ROW);
        QCOMPARE(s.line_at(after + 4 * ROW, ROW, GAP), qsizetype(1200));

        // A new width: every line back to an estimate.
        s.reestimate([](std::uint32_t) { return 2u; });
        QVERIFY(!s.measured(700));
        QCOMPARE(s.total_height(ROW, GAP), s.size() * (2 * ROW + GAP));
        QCOMPARE(s.line_at(qint64(1000) * (2 * ROW + GAP), ROW, GAP), qsizetype(1000));
    }

    void rows_are_capped()
    {
        LogStore s;
        s.append(STAMP, 0, QByteArrayView("x"), [](std::uint32_t) { return 0xFFFFFFFFu; });
        QCOMPARE(s.rows(0), LogStore::MAX_ROWS);
        s.set_rows(0, 0xFFFFFFFFu, true);
        QCOMPARE(s.rows(0), LogStore::MAX_ROWS);
        // A row height of 1 and no gap make the total height equal to the row count.
        QCOMPARE(s.total_height(1, 0), qint64(LogStore::MAX_ROWS));
    }
};

QTEST_GUILESS_MAIN(TestLogStore)
#include "tst_log_store.moc"
