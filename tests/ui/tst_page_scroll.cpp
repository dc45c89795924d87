#include "ui/kit/page_scroll.h"

#include <QScrollBar>
#include <QTest>

using namespace ostrafen;

class TestPageScroll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The page fills the view where it may, and keeps its least size where
    // the view is smaller, a scroll bar taking room from the other side.
    void page_size_data()
    {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<QSize>("least");
        QTest::addColumn<QSize>("page");
        QTest::newRow("room for all") << QSize(1300, 700) << QSize(900, 500) << QSize(1300, 700);
        QTest::newRow("exactly the least size") << QSize(900, 500) << QSize(900, 500) << QSize(900, 500);
        QTest::newRow("too short: bar down the side") << QSize(1300, 400) << QSize(900, 500) << QSize(1288, 500);
        QTest::newRow("too narrow: bar along the bottom") << QSize(800, 700) << QSize(900, 500) << QSize(900, 688);
        QTest::newRow("too small both ways") << QSize(600, 300) << QSize(900, 500) << QSize(900, 500);
        // The side bar makes a page that just fitted too narrow.
        QTest::newRow("short, and the bar takes the width") << QSize(905, 400) << QSize(900, 500) << QSize(900, 500);
        // The bottom bar makes a page that just fitted too short.
        QTest::newRow("narrow, and the bar takes the height") << QSize(800, 505) << QSize(900, 500) << QSize(900, 500);
    }
    void page_size()
    {
        QFETCH(QSize, view);
        QFETCH(QSize, least);
        QFETCH(QSize, page);
        QCOMPARE(PageScroll::page_size(view, least, 12), page);
    }

    // In a window: a page with a least size scrolls in a smaller view and
    // fills a bigger one without bars.
    void scrolls_only_below_the_least_size()
    {
        QWidget window;
        auto* page = new QWidget;
        page->setMinimumSize(400, 300);
        auto* scroll = new PageScroll(&window, page);
        scroll->resize(600, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(page->size(), QSize(600, 500));
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());

        scroll->resize(300, 500);
        QApplication::processEvents();
        QCOMPARE(page->width(), 400);
        QVERIFY(scroll->horizontalScrollBar()->isVisible());
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(scroll->horizontalScrollBar()->maximum() > 0);
    }
};

QTEST_MAIN(TestPageScroll)
#include "tst_page_scroll.moc"
