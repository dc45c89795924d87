/*
 * Builds sections with make_section and checks the parts it returns: their text, palettes and
 * margins, the pixels they paint, and their geometry once shown. Each test starts from a bare
 * parent widget and sets no layout on it, so the positions checked are those make_section
 * arranges. The parent is resized and shown before pixels or positions are read, because layouts
 * settle only then.
 */
#include "ui/kit/frames.h"
#include "ui/kit/palette.h"
#include "ui/kit/section.h"

#include <QLabel>
#include <QTest>

using namespace ostrafen;

class TestSection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void title_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("shown");
        QTest::newRow("icon") << "Servis Durumu" << "◉" << "◉  Servis Durumu";
        QTest::newRow("shield") << "Anti-Failover Motoru" << "🛡" << "🛡  Anti-Failover Motoru";
        // With a null icon the two separating spaces must go as well, so the label equals the bare
        // title.
        QTest::newRow("no icon") << "Başlık" << QString() << "Başlık";
    }
    void title()
    {
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QFETCH(QString, shown);
        QWidget parent;
        const Section s = make_section(&parent, title, icon, C::purple);
        QCOMPARE(s.title->text(), shown);
        QCOMPARE(s.title->palette().color(QPalette::WindowText), C::purple);
        QCOMPARE(s.title->palette().color(QPalette::Window), C::bg3);
        QVERIFY(s.title->font().bold());
        QCOMPARE(s.title->font().pixelSize(), 11);
    }

    void layers_and_colours()
    {
        QWidget parent;
        const Section s = make_section(&parent, QStringLiteral("T"));
        QCOMPARE(s.outer->palette().color(QPalette::Window), C::bg1);
        // The cast yields null if the card is another class; QVERIFY then leaves the test before
        // the pointer is used.
        auto* card = qobject_cast<RingFrame*>(s.card);
        QVERIFY(card);
        QCOMPARE(card->background(), C::bg2);
        QCOMPARE(card->ring(), C::border);
        QCOMPARE(s.header->palette().color(QPalette::Window), C::bg3);
        QCOMPARE(s.body->palette().color(QPalette::Window), C::bg2);
        QCOMPARE(s.body->layout()->contentsMargins(), QMargins(16, 14, 16, 14));
        QVERIFY(qobject_cast<QHBoxLayout*>(s.header->layout()));

        // Painted: accent bar (default cyan) on top, then the card's ring.
        parent.resize(400, 200);
        parent.show();
        const QImage img = s.outer->grab().toImage();
        QCOMPARE(img.pixelColor(200, 0), C::cyan);
        QCOMPARE(img.pixelColor(200, 1), C::cyan);
        QCOMPARE(img.pixelColor(200, 2), C::border);
        // Row 40 is well below the accent bar, so column 0 shows the left side of the ring.
        QCOMPARE(img.pixelColor(0, 40), C::border);
        // The marker: 3 px wide at 12 px from the header's left edge.
        const QImage header = s.header->grab().toImage();
        const int mid = header.height() / 2;
        // Columns 12 to 14 are the marker; 11 and 15 are sampled to prove that it is no wider.
        QCOMPARE(header.pixelColor(11, mid), C::bg3);
        QCOMPARE(header.pixelColor(12, mid), C::cyan);
        QCOMPARE(header.pixelColor(14, mid), C::cyan);
        QCOMPARE(header.pixelColor(15, mid), C::bg3);
    }

    void header_widgets_sit_at_the_right_end()
    {
        QWidget parent;
        const Section s = make_section(&parent, QStringLiteral("T"));
        auto* badge = new QLabel(QStringLiteral("KAPALI"), s.header);
        s.header->layout()->addWidget(badge);
        parent.resize(400, 200);
        parent.show();
        // QRect::right() is x + width - 1, so equality means the badge touches the header's edge
        // with no margin.
        QCOMPARE(badge->geometry().right(), s.header->width() - 1);
        QVERIFY(badge->x() > s.title->geometry().right());
    }

    void gap_below_data()
    {
        QTest::addColumn<int>("gap");
        QTest::newRow("default 12") << 12;
        QTest::newRow("6") << 6;
        QTest::newRow("none") << 0;
    }
    void gap_below()
    {
        QFETCH(int, gap);
        QWidget parent;
        const Section first = make_section(&parent, QStringLiteral("A"), QString(), C::cyan, gap);
        // The second section only marks where the first one's gap ends.
        const Section second = make_section(&parent, QStringLiteral("B"));
        parent.resize(400, 600);
        parent.show();
        QCOMPARE(first.outer->y(), 0);
        // QRect::bottom() is the last row inside, hence the + 1: a first section 50 high ends at
        // row 49, and with gap 6 the second starts at 56.
        QCOMPARE(second.outer->y(), first.outer->geometry().bottom() + 1 + gap);
        QCOMPARE(first.outer->width(), parent.width());
    }
};

QTEST_MAIN(TestSection)
#include "tst_section.moc"
