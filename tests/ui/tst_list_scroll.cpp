// The platform list's scroll area: as tall as its rows where the layout has
// room, down to its least height where it has not, and then it scrolls its
// own rows with a scroll bar while the widgets around it keep their place.
#include "ui/kit/list_scroll.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace ostrafen;

namespace {

constexpr int ROW = 25;

// `rows` fixed rows of ROW px.
QWidget* rows_of(int rows)
{
    auto* content = new QWidget;
    auto* l = new QVBoxLayout(content);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (int i = 0; i < rows; ++i) {
        auto* r = new QWidget(content);
        r->setFixedHeight(ROW);
        l->addWidget(r);
    }
    return content;
}

} // namespace

class TestListScroll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void least_height_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("expected");
        QTest::newRow("more rows than the least") << 10 << 3 * ROW << 3 * ROW;
        QTest::newRow("fewer rows than the least") << 2 << 3 * ROW << 2 * ROW;
        QTest::newRow("as many") << 3 << 3 * ROW << 3 * ROW;
        QTest::newRow("no least") << 10 << 0 << 0;
    }
    void least_height()
    {
        QFETCH(int, rows);
        QFETCH(int, least);
        QFETCH(int, expected);
        QWidget parent;
        ListScroll area(&parent, rows_of(rows));
        area.set_minimum_height(least);
        QCOMPARE(area.minimumSizeHint().height(), expected);
        QCOMPARE(area.sizeHint().height(), rows * ROW);
    }

    // In a column too short for every row, the list gives up rows down to
    // its least height and scrolls them; the widget under it stays whole.
    void a_short_column_scrolls_the_list()
    {
        QWidget column;
        auto* l = new QVBoxLayout(&column);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        auto* area = new ListScroll(&column, rows_of(10));
        area->set_minimum_height(3 * ROW);
        l->addWidget(area);
        auto* below = new QWidget(&column);
        below->setMinimumHeight(100);
        l->addWidget(below, 1);
        column.resize(300, 100 + 4 * ROW);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QTRY_COMPARE(below->height(), 100);
        QCOMPARE(area->height(), 4 * ROW);
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QCOMPARE(area->verticalScrollBar()->maximum(), 6 * ROW);
    }
    // Squeezed to its least size while it scrolls, the list still shows its
    // rows' full width beside a whole scroll bar.
    void a_scrolling_list_keeps_room_for_its_scroll_bar()
    {
        QWidget column;
        auto* l = new QVBoxLayout(&column);
        l->setContentsMargins(0, 0, 0, 0);
        QWidget* content = rows_of(10);
        content->setMinimumWidth(200);
        auto* area = new ListScroll(&column, content);
        area->set_minimum_height(1);
        l->addWidget(area);
        column.resize(400, 400);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        column.resize(column.minimumSizeHint());
        QTRY_COMPARE(column.size(), column.minimumSizeHint());
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QTRY_VERIFY(area->viewport()->width() >= 200);
        const QWidget* holder = area->verticalScrollBar()->parentWidget();
        QVERIFY2(holder->height() >= holder->minimumSizeHint().height(),
                 qPrintable(QStringLiteral("%1 < %2").arg(holder->height()).arg(holder->minimumSizeHint().height())));
    }
};

QTEST_MAIN(TestListScroll)
#include "tst_list_scroll.moc"
