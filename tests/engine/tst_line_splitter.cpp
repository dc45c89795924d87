// The reader of the engine's output: where lines end, how they are decoded
// and trimmed, and that the way the bytes are cut into reads never matters.
#include "engine/line_splitter.h"

#include <QTest>

using namespace ostrafen;

using Chunks = QList<QByteArray>;

namespace {

// Each call uses a fresh splitter, so no state passes between inputs. finish() must come last: it
// hands out the text that had no line end.
QStringList feed_all(const Chunks& chunks)
{
    LineSplitter s;
    QStringList out;
    for (const QByteArray& c : chunks)
        out += s.feed(c);
    out += s.finish();
    return out;
}

QByteArray joined(const Chunks& chunks)
{
    QByteArray all;
    for (const QByteArray& c : chunks)
        all += c;
    return all;
}

} // namespace

class TestLineSplitter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<Chunks>("chunks");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("LF") << Chunks{"bir\niki\n"} << QStringList{"bir", "iki"};
        QTest::newRow("CR LF") << Chunks{"bir\r\niki\r\n"} << QStringList{"bir", "iki"};
        QTest::newRow("lone CR") << Chunks{"bir\riki\r"} << QStringList{"bir", "iki"};
        QTest::newRow("mixed ends") << Chunks{"a\rb\r\nc\nd"} << QStringList{"a", "b", "c", "d"};
        // The CR already ends the line, so the splitter must remember it across reads and swallow
        // an LF that opens the next one, even when that LF is the whole read.
        QTest::newRow("CR LF split across reads") << Chunks{"bir\r", "\niki\r", "\n"} << QStringList{"bir", "iki"};
        QTest::newRow("CR at a read's end, text next") << Chunks{"bir\r", "iki\n"} << QStringList{"bir", "iki"};
        // The CR after the LF ends a second, empty line, which is dropped, so the result looks the
        // same as with one end.
        QTest::newRow("LF CR is two ends") << Chunks{"a\n\rb"} << QStringList{"a", "b"};
        QTest::newRow("CR CR LF") << Chunks{"a\r\r\nb"} << QStringList{"a", "b"};
        // Bytes are kept until the line ends, so a word cut between two reads comes out whole.
        QTest::newRow("line cut inside its text") << Chunks{"Paket", "ler i", "\xfeleniyor\n"}
                                                  << QStringList{"Paketler işleniyor"};
        QTest::newRow("blank, spaces and tabs dropped")
            << Chunks{"\n\r\n  \t  \n\t\n \r"} << QStringList{};
        QTest::newRow("padding stripped") << Chunks{"   Arg\xfcmanlar: -5\t \n"} << QStringList{QStringLiteral("Argümanlar: -5")};
        QTest::newRow("inner spaces kept") << Chunks{"a  \t b\n"} << QStringList{"a  \t b"};
        // 0xA0 decodes to U+00A0, which Qt counts as white space: it is stripped around the x, and
        // a line made only of it is dropped.
        QTest::newRow("no-break space is white space") << Chunks{"\xa0x\xa0\n\xa0\n"} << QStringList{"x"};
        QTest::newRow("code page 1254 letters")
            << Chunks{"\xdd\xfe\xf0\xfd\xde\xd0 \xe7\xf6\xfc\n"}
            << QStringList{QStringLiteral("İşğıŞĞ çöü")};
        QTest::newRow("1254 above Latin-1") << Chunks{"\x80 \x9f\n"} << QStringList{QStringLiteral("€ Ÿ")};
        // Each undefined byte gives one U+FFFD: one between a and z, six after the z. None is
        // skipped or merged with its neighbour.
        QTest::newRow("undefined bytes replaced")
            << Chunks{"a\x81z\x8d\x8e\x8f\x90\x9d\x9e\n"}
            << QStringList{QStringLiteral("a\uFFFDz\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD")};
        // The replacement character is not white space, so this line counts as text and is kept.
        QTest::newRow("line made only of an undefined byte") << Chunks{"\x81\n"} << QStringList{QStringLiteral("\uFFFD")};
        QTest::newRow("last line without an end") << Chunks{"bir\niki"} << QStringList{"bir", "iki"};
        QTest::newRow("nothing") << Chunks{} << QStringList{};
        QTest::newRow("empty reads") << Chunks{"", "a", "", "\n", ""} << QStringList{"a"};
        // The length is given because the constructor would otherwise stop at the NUL and keep
        // only the a.
        QTest::newRow("NUL stays in the text") << Chunks{QByteArray("a\0b\n", 4)}
                                               << QStringList{QStringLiteral("a") + QChar(0) + QStringLiteral("b")};
    }
    void lines()
    {
        QFETCH(Chunks, chunks);
        QFETCH(QStringList, lines);
        QCOMPARE(feed_all(chunks), lines);
        // The same bytes at once and one byte per read.
        const QByteArray all = joined(chunks);
        // split_all has to agree with feeding in pieces, so the same expected lines serve all
        // three ways.
        QCOMPARE(LineSplitter::split_all(all), lines);
        Chunks bytes;
        // One byte per read puts every CR LF across two reads and cuts every line at every
        // possible place.
        for (const char c : all)
            bytes << QByteArray(1, c);
        QCOMPARE(feed_all(bytes), lines);
    }

    void lines_come_out_as_soon_as_they_end()
    {
        LineSplitter s;
        QCOMPARE(s.feed("bir"), QStringList{});
        QCOMPARE(s.feed("\r"), QStringList{"bir"}); // a CR ends its line at once
        QCOMPARE(s.feed("\n"), QStringList{});      // the LF of that CR LF adds nothing
        QCOMPARE(s.feed("\n"), QStringList{});      // a second LF is an empty line: dropped
        // The two bytes after the LF have no line end yet, so they stay inside until finish()
        // gives them out.
        QCOMPARE(s.feed("iki\n\xfc\xe7"), QStringList{"iki"});
        QCOMPARE(s.finish(), QStringList{QStringLiteral("üç")});
        // The first finish() emptied the buffer, so calling it again must not repeat the last
        // line.
        QCOMPARE(s.finish(), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestLineSplitter)
#include "tst_line_splitter.moc"
