/*
 * Checks the decoder for Windows code page 1254 and the separate step that turns line ends into
 * LF. Decoding is covered from two sides: a table gives the bytes that differ from Latin-1 and
 * some whole texts, and a loop compares the remaining byte values with Latin-1. The two steps are
 * tested apart, since decoding must leave CR and LF as they are.
 */
#include "platform/codepage1254.h"

#include <QTest>

using namespace ostrafen;

namespace {
// Expected for a byte that has no character in the code page; decoding goes on after it instead of
// failing.
constexpr char16_t REPLACEMENT = 0xFFFD;

// Builds the array from a count and a character, so 0 gives one NUL byte and not an empty array.
// Values from 0 to 255 fit the cast.
QByteArray byte(int b)
{
    return QByteArray(1, static_cast<char>(b));
}
} // namespace

class TestCodepage1254 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        // 0x80..0x9F: where 1254 parts from Latin-1 (which has C1 controls there).
        const struct {
            int byte;
            char16_t code;
        } c1_range[] = {
            {0x80, 0x20AC}, {0x81, REPLACEMENT}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E},
            {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030},
            {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8D, REPLACEMENT}, {0x8E, REPLACEMENT},
            {0x8F, REPLACEMENT}, {0x90, REPLACEMENT}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C},
            {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC},
            {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9D, REPLACEMENT},
            {0x9E, REPLACEMENT}, {0x9F, 0x0178},
        };
        // The row name is formatted from the value, so a failure names the byte, for example 0x8A.
        for (const auto& row : c1_range)
            QTest::addRow("0x%02X", row.byte) << byte(row.byte) << QString(QChar(row.code));

        QTest::newRow("0xD0 Ğ") << byte(0xD0) << QStringLiteral("Ğ");
        QTest::newRow("0xDD İ") << byte(0xDD) << QStringLiteral("İ");
        QTest::newRow("0xDE Ş") << byte(0xDE) << QStringLiteral("Ş");
        QTest::newRow("0xF0 ğ") << byte(0xF0) << QStringLiteral("ğ");
        QTest::newRow("0xFD ı") << byte(0xFD) << QStringLiteral("ı");
        QTest::newRow("0xFE ş") << byte(0xFE) << QStringLiteral("ş");

        QTest::newRow("empty") << QByteArray() << QString();
        // The length 6 counts a, NUL, b, blank, ~ and DEL. Without it the array would end at the
        // NUL and hold only the a.
        QTest::newRow("ascii with NUL and DEL") << QByteArray("a\0b ~\x7f", 6)
                                                << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b ~\x7f"));
        // The literal is split after \xde because a hex escape takes in every hex digit that
        // follows, and the E of EH would become part of it.
        QTest::newRow("turkish sentence")
            << QByteArray("Ba\xf0lant\xfd \xddSTANBUL'da \xfeimdi a\xe7\xfdk, \xde" "EH\xddR DE\xd0\xddL")
            << QStringLiteral("Bağlantı İSTANBUL'da şimdi açık, ŞEHİR DEĞİL");
        // Each undefined byte becomes exactly one U+FFFD, and the letters around it survive.
        QTest::newRow("undefined bytes inside text") << QByteArray("x\x81y\x9dz") << QStringLiteral("x\uFFFDy\uFFFDz");
        QTest::newRow("line ends kept") << QByteArray("a\r\nb\rc") << QStringLiteral("a\r\nb\rc");
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(cp1254_decode(bytes), expected);
    }

    // Outside 0x80..0x9F only the six Turkish letters differ from Latin-1.
    void latin1_elsewhere()
    {
        const QList<int> turkish = {0xD0, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE};
        for (int b = 0; b < 256; ++b) {
            // Leaves out the 32 values of the C1 range and the six letters, so 218 byte values are
            // compared.
            if ((b >= 0x80 && b <= 0x9F) || turkish.contains(b))
                continue;
            // In Latin-1 the byte value is the code point: 0xE7 must give U+00E7.
            QCOMPARE(cp1254_decode(byte(b)), QString(QChar(b)));
        }
    }

    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("no line end") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("LF kept") << QStringLiteral("a\n\nb\n") << QStringLiteral("a\n\nb\n");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\nb\n");
        QTest::newRow("lone CR") << QStringLiteral("a\rb\r") << QStringLiteral("a\nb\n");
        // Only the second CR pairs with the LF; the first is a line end of its own, so two LFs
        // come out.
        QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb") << QStringLiteral("a\n\nb");
        // LF CR is not a pair in this order, so it counts as two line ends.
        QTest::newRow("LF CR") << QStringLiteral("a\n\rb") << QStringLiteral("a\n\nb");
        // Reads as CR LF, CR, CR LF, LF: four ends, four LFs.
        QTest::newRow("only ends") << QStringLiteral("\r\n\r\r\n\n") << QStringLiteral("\n\n\n\n");
    }

    void normalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normalize_line_ends(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestCodepage1254)
#include "tst_codepage1254.moc"
