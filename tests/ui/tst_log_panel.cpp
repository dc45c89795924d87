#include "engine/collaborators.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"

#include "ui_test_util.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace ostrafen;

namespace {

const QTime STAMP(9, 5, 7);
const QString STAMP_TEXT = QStringLiteral("[09:05:07] ");

struct Fixture {
    QWidget window;
    LogPanel* panel = new LogPanel(&window);
    // The drain's budget clock, in ns: still unless a test moves it, so a
    // drain writes everything that waits.
    std::shared_ptr<qint64> now = std::make_shared<qint64>(0);
    qint64 tick = 0; // added at every look at the clock
    Fixture()
    {
        panel->set_clock([] { return STAMP; });
        panel->set_budget_clock([this, now = now] { return *now += tick; });
        panel->resize(600, 400);
        window.resize(600, 400);
    }
    LogView* view() const { return panel->text_view(); }
    bool empty() const { return view()->line_count() == 0; }
    QStringList lines() const
    {
        QStringList out;
        for (qsizetype i = 0; i < view()->line_count(); ++i)
            out << view()->line_text(i);
        return out;
    }
    // Character format at `offset` within logical line `line`.
    QTextCharFormat format_at(qsizetype line, qsizetype offset) const { return view()->format_at(line, offset); }
    // Every look at the budget clock finds `ms` more gone.
    void clock_moves(double ms) { tick = qint64(ms * 1e6); }
    // Drains until none is due at once; the records each drain wrote.
    std::vector<int> drain_all()
    {
        std::vector<int> per_drain;
        const QMetaObject::Connection c = QObject::connect(panel, &LogPanel::drained, panel,
                                                           [&](int records, qint64) { per_drain.push_back(records); });
        do
            panel->_flush();
        while (panel->draining());
        QObject::disconnect(c);
        return per_drain;
    }
};

// "[09:05:07] ℹ <i>" for i in [from, to).
QStringList numbered(int from, int to, const QString& prefix = QString())
{
    QStringList out;
    for (int i = from; i < to; ++i)
        out << STAMP_TEXT + QStringLiteral("ℹ ") + prefix + QString::number(i);
    return out;
}

// The middle of the row of line `i` that holds column `col`, at the column's
// left edge (plus a pixel, so the click lands on that side of it).
QPoint point_of(LogView* v, qsizetype i, qsizetype col)
{
    const QTextLayout* layout = v->line_layout(i);
    const QTextLine line = layout->lineForTextPosition(int(col));
    const QRectF r = v->line_rect(i);
    const qreal y = r.top() - v->verticalScrollBar()->value() + (line.lineNumber() + 0.5) * v->row_height();
    return QPoint(int(line.cursorToX(int(col))) + 1, int(y));
}

// The middle of the glyph at column `col` of line `i`.
QPoint centre_of(LogView* v, qsizetype i, qsizetype col)
{
    const QTextLayout* layout = v->line_layout(i);
    const QTextLine line = layout->lineForTextPosition(int(col));
    const qreal x = (line.cursorToX(int(col)) + line.cursorToX(int(col) + 1)) / 2;
    const QPoint p = point_of(v, i, col);
    return QPoint(int(x), p.y());
}

// A left-button drag on `w` from one point to another.
void drag(QWidget* w, QPoint from, QPoint to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace

class TestLogPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void levels_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("icon_color");
        QTest::addColumn<QColor>("msg_color");
        QTest::newRow("bilgi") << LogLevel::BILGI << "ℹ" << C::cyan << C::txt_hi;
        QTest::newRow("basari") << LogLevel::BASARI << "✓" << C::green << C::green;
        QTest::newRow("hata") << LogLevel::HATA << "✗" << C::red << C::red;
        QTest::newRow("uyari") << LogLevel::UYARI << "⚠" << C::amber << C::amber;
        QTest::newRow("sistem") << LogLevel::SISTEM << "◈" << C::purple << C::purple;
        QTest::newRow("other level") << QStringLiteral("debug") << "•" << C::cyan << C::txt_hi;
        QTest::newRow("empty level") << QString() << "•" << C::cyan << C::txt_hi;
    }
    void levels()
    {
        QFETCH(QString, tur);
        QFETCH(QString, icon);
        QFETCH(QColor, icon_color);
        QFETCH(QColor, msg_color);
        Fixture f;
        f.panel->log(QStringLiteral("mesaj"), tur);
        f.panel->_flush();
        QCOMPARE(f.lines(), QStringList{STAMP_TEXT + icon + QStringLiteral(" mesaj")});

        const QTextCharFormat time = f.format_at(0, 1);
        QCOMPARE(time.foreground().color(), C::txt_lo);
        QCOMPARE(time.font().pixelSize(), 10);
        const QTextCharFormat ic = f.format_at(0, STAMP_TEXT.size());
        QCOMPARE(ic.foreground().color(), icon_color);
        QVERIFY(ic.font().bold());
        const QTextCharFormat msg = f.format_at(0, STAMP_TEXT.size() + icon.size() + 1);
        QCOMPARE(msg.foreground().color(), msg_color);
        QVERIFY(!msg.font().bold());
    }

    void default_level_is_bilgi()
    {
        Fixture f;
        f.panel->log(QStringLiteral("x"));
        f.panel->sink()(QStringLiteral("y"), LogLevel::BILGI);
        f.panel->_flush();
        QCOMPARE(f.lines(), (QStringList{STAMP_TEXT + QStringLiteral("ℹ x"), STAMP_TEXT + QStringLiteral("ℹ y")}));
    }

    void nothing_is_written_before_a_drain()
    {
        Fixture f;
        QVERIFY(f.panel->drain_pending()); // the first drain is armed at once
        f.panel->log(QStringLiteral("bekliyor"));
        QVERIFY(f.empty());
        f.panel->_flush();
        QCOMPARE(f.lines().size(), 1);
        QVERIFY(f.panel->drain_pending()); // and re-armed after each drain
    }

    void background_records_appear_in_one_drain_in_order()
    {
        Fixture f;
        constexpr int N = 2000;
        const LogFn sink = f.panel->sink();
        std::thread producer([sink] {
            for (int i = 0; i < N; ++i)
                sink(QString::number(i), LogLevel::BILGI);
        });
        producer.join();
        QVERIFY(f.empty());
        f.panel->_flush();
        const QStringList lines = f.lines();
        QCOMPARE(lines.size(), N);
        for (int i = 0; i < N; ++i)
            QCOMPARE(lines[i], STAMP_TEXT + QStringLiteral("ℹ ") + QString::number(i));
        QVERIFY(f.panel->queue()->empty());
    }

    void records_from_two_threads_keep_each_threads_order()
    {
        Fixture f;
        const LogFn sink = f.panel->sink();
        auto produce = [sink](const QString& who) {
            for (int i = 0; i < 500; ++i)
                sink(who + QString::number(i), LogLevel::BILGI);
        };
        std::thread a(produce, QStringLiteral("a"));
        std::thread b(produce, QStringLiteral("b"));
        a.join();
        b.join();
        f.panel->_flush();
        int next_a = 0, next_b = 0;
        for (const QString& line : f.lines()) {
            const QString msg = line.mid(STAMP_TEXT.size() + 2);
            if (msg.startsWith(QLatin1Char('a')))
                QCOMPARE(msg.mid(1).toInt(), next_a++);
            else
                QCOMPARE(msg.mid(1).toInt(), next_b++);
        }
        QCOMPARE(next_a, 500);
        QCOMPARE(next_b, 500);
    }

    void clear_with_records_still_queued()
    {
        Fixture f;
        f.panel->log(QStringLiteral("eski 1"));
        f.panel->log(QStringLiteral("eski 2"));
        f.panel->_flush();
        f.panel->log(QStringLiteral("kuyrukta 1"), LogLevel::HATA);
        f.panel->log(QStringLiteral("kuyrukta 2"));
        f.panel->_clear();
        QVERIFY(f.empty());
        f.panel->_flush();
        QCOMPARE(f.lines(), (QStringList{STAMP_TEXT + QStringLiteral("✗ kuyrukta 1"),
                                         STAMP_TEXT + QStringLiteral("ℹ kuyrukta 2"),
                                         STAMP_TEXT + QStringLiteral("◈ Log temizlendi.")}));
        QCOMPARE(f.format_at(2, STAMP_TEXT.size()).foreground().color(), C::purple);
        QCOMPARE(f.format_at(2, STAMP_TEXT.size() + 2).foreground().color(), C::purple);
    }

    void the_clear_button_clears()
    {
        Fixture f;
        QCOMPARE(f.panel->clear_button()->text(), QStringLiteral("Temizle"));
        QCOMPARE(f.panel->clear_button()->ring_color(), C::border); // ghost
        f.panel->log(QStringLiteral("x"));
        f.panel->_flush();
        QTest::mousePress(f.panel->clear_button()->label(), Qt::LeftButton);
        QVERIFY(f.empty());
        f.panel->_flush();
        QCOMPARE(f.lines(), QStringList{STAMP_TEXT + QStringLiteral("◈ Log temizlendi.")});
    }

    void a_message_with_line_breaks_is_written_unchanged()
    {
        Fixture f;
        f.panel->log(QStringLiteral("satır bir\nsatır iki"), LogLevel::UYARI);
        f.panel->log(QStringLiteral("sonraki"));
        f.panel->_flush();
        QCOMPARE(f.lines(), (QStringList{STAMP_TEXT + QStringLiteral("⚠ satır bir"), QStringLiteral("satır iki"),
                                         STAMP_TEXT + QStringLiteral("ℹ sonraki")}));
        QCOMPARE(f.format_at(1, 0).foreground().color(), C::amber);
    }

    void the_stamp_is_taken_at_write_time()
    {
        Fixture f;
        QTime now(23, 59, 58);
        f.panel->set_clock([&now] { return now; });
        f.panel->log(QStringLiteral("a"));
        now = QTime(0, 0, 1); // time passes between log and drain
        f.panel->_flush();
        QCOMPARE(f.lines(), QStringList{QStringLiteral("[00:00:01] ℹ a")});
    }

    // A flood is written a budget's worth at a time: the next drain is due
    // at once while records wait, every record comes once and in order, also
    // those logged between two drains, and the cadence returns afterwards.
    void a_drain_ends_with_its_budget_and_the_next_comes_at_once_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("message_bytes");
        QTest::addColumn<double>("ms_per_look");
        QTest::newRow("many short records") << 20000 << 0 << 1.0;
        QTest::newRow("a slow clock") << 8000 << 0 << 0.25;
        // Each record alone is a large write: a drain stops after a few.
        QTest::newRow("long records") << 300 << 100 * 1024 << 1.0;
    }
    void a_drain_ends_with_its_budget_and_the_next_comes_at_once()
    {
        QFETCH(int, records);
        QFETCH(int, message_bytes);
        QFETCH(double, ms_per_look);
        Fixture f;
        f.clock_moves(ms_per_look);
        const QString pad = message_bytes > 0 ? QString(message_bytes, u'x') + QLatin1Char(' ') : QString();
        const LogFn sink = f.panel->sink();
        std::thread producer([&] {
            for (int i = 0; i < records; ++i)
                sink(pad + QString::number(i), LogLevel::BILGI);
        });
        producer.join();

        f.panel->_flush();
        const qsizetype first = f.view()->line_count();
        QVERIFY(first > 0);
        QVERIFY(first < records);
        QVERIFY(f.panel->draining());
        QVERIFY(f.panel->drain_pending());
        QCOMPARE(f.panel->drain_interval(), 0);
        if (message_bytes >= LogPanel::DRAIN_STEP_BYTES)
            QVERIFY(first < qsizetype(LogPanel::DRAIN_STEP));

        // Records logged while the flood is written come after it.
        f.panel->log(QStringLiteral("sonra 0"));
        f.panel->log(QStringLiteral("sonra 1"));
        const std::vector<int> rest = f.drain_all();
        QVERIFY(rest.size() > 1);
        for (int n : rest)
            QVERIFY(n > 0);
        QCOMPARE(f.panel->drain_interval(), LogPanel::DRAIN_MS);
        QVERIFY(f.panel->drain_pending());
        QVERIFY(f.panel->queue()->empty());

        const QStringList lines = f.lines();
        QCOMPARE(lines.size(), records + 2);
        for (int i = 0; i < records; ++i)
            QCOMPARE(lines[i], STAMP_TEXT + QStringLiteral("ℹ ") + pad + QString::number(i));
        QCOMPARE(lines.mid(records), numbered(0, 2, QStringLiteral("sonra ")));
    }

    // Records arriving from another thread while drains run, each drain
    // taking what has come: still each record once, in each thread's order.
    void drains_while_a_producer_runs_lose_nothing()
    {
        Fixture f;
        f.clock_moves(0.5);
        constexpr int N = 30000;
        const LogFn sink = f.panel->sink();
        std::atomic<bool> done{false};
        std::thread producer([&] {
            for (int i = 0; i < N; ++i)
                sink(QString::number(i), LogLevel::BILGI);
            done = true;
        });
        while (!done)
            f.panel->_flush();
        producer.join();
        f.drain_all();
        f.panel->_flush();
        QCOMPARE(f.lines(), numbered(0, N));
    }

    // At the bottom the view follows the new lines, through every drain of a
    // flood; scrolled up, it stays where the user put it, the first line
    // shown and all.
    void the_view_follows_the_end_only_from_the_bottom_data()
    {
        QTest::addColumn<bool>("scrolled_up");
        QTest::newRow("at the bottom") << false;
        QTest::newRow("scrolled up") << true;
    }
    void the_view_follows_the_end_only_from_the_bottom()
    {
        QFETCH(bool, scrolled_up);
        Fixture f;
        f.window.show();
        for (int i = 0; i < 300; ++i)
            f.panel->log(QStringLiteral("satır %1").arg(i));
        f.panel->_flush();
        LogView* v = f.view();
        QScrollBar* bar = v->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        const int place = bar->maximum() / 3;
        if (scrolled_up)
            bar->setValue(place);
        const QPoint top_left(1, 1);
        const LogView::Pos top = v->pos_at(top_left);

        // A flood written over several drains, its last line wider than its
        // length suggests (tabs).
        f.clock_moves(1);
        for (int i = 0; i < 5000; ++i)
            f.panel->log(QStringLiteral("sel %1").arg(i));
        f.panel->log(QStringLiteral("yeni") + QStringLiteral("\tsütun").repeated(20));
        f.panel->_flush();
        QVERIFY(f.panel->draining());
        if (scrolled_up) {
            QCOMPARE(bar->value(), place);
        } else {
            QCOMPARE(bar->value(), bar->maximum());
        }
        const int max_before = bar->maximum();
        QVERIFY(f.drain_all().size() > 1);
        QVERIFY(bar->maximum() > max_before);
        const qsizetype last = v->line_count() - 1;
        if (scrolled_up) {
            QCOMPARE(bar->value(), place);
            QCOMPARE(v->pos_at(top_left), top);
        } else {
            // The end is the last line, in full, at the bottom of the view.
            QCOMPARE(bar->value(), bar->maximum());
            QVERIFY(v->line_layout(last)->lineCount() > 1);
            QCOMPARE(v->line_rect(last).bottom() + LogView::LINE_PAD,
                     qreal(bar->value() + v->viewport()->height()));
        }

        // Back at the bottom, the view follows again.
        bar->setValue(bar->maximum());
        f.panel->log(QStringLiteral("en son"));
        f.panel->_flush();
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(v->line_text(v->line_count() - 1), STAMP_TEXT + QStringLiteral("ℹ en son"));
    }

    // "Temizle" in the middle of a flood: what was written and what waits
    // (left over by the drain or still queued) goes; the drains then write
    // "Log temizlendi." and what is logged after it.
    void clear_during_a_drain_drops_what_waits()
    {
        Fixture f;
        f.clock_moves(1);
        for (int i = 0; i < 5000; ++i)
            f.panel->log(QString::number(i));
        f.panel->_flush();
        QVERIFY(f.panel->draining());
        f.panel->log(QStringLiteral("kuyrukta"));

        QTest::mousePress(f.panel->clear_button()->label(), Qt::LeftButton);
        QVERIFY(f.empty());
        QVERIFY(!f.panel->draining());
        f.panel->log(QStringLiteral("temizlikten sonra"));
        f.drain_all();
        QCOMPARE(f.lines(), (QStringList{STAMP_TEXT + QStringLiteral("◈ Log temizlendi."),
                                         STAMP_TEXT + QStringLiteral("ℹ temizlikten sonra")}));
        QCOMPARE(f.panel->drain_interval(), LogPanel::DRAIN_MS);
    }

    // What waits when the panel first shows is in the window's first
    // picture: written by the show itself, before any event is handled.
    void the_first_show_writes_what_waits()
    {
        Fixture f;
        f.panel->log(QStringLiteral("başlangıç"), LogLevel::SISTEM);
        QVERIFY(f.empty());
        f.window.show();
        QCOMPARE(f.lines(), QStringList{STAMP_TEXT + QStringLiteral("◈ başlangıç")});
        QCOMPARE(f.panel->drain_interval(), LogPanel::DRAIN_MS);
        // Later shows leave the cadence alone.
        f.window.hide();
        f.panel->log(QStringLiteral("sonra"));
        f.window.show();
        QCOMPARE(f.lines().size(), 1);
    }

    void spacing_around_records_and_none_between_wrapped_parts()
    {
        Fixture f;
        f.window.show();
        f.panel->log(QStringLiteral("kısa"));
        f.panel->log(QStringLiteral("uzun ") + QStringLiteral("kelime ").repeated(80));
        f.panel->log(QStringLiteral("kısa"));
        f.panel->_flush();
        LogView* v = f.view();
        const QRectF r1 = v->line_rect(0);
        const QRectF r2 = v->line_rect(1);
        const QRectF r3 = v->line_rect(2);

        // Every line of a record is one fixed-height row (a symbol from a
        // taller fallback face must not push its row apart).
        const qreal row = v->row_height();
        QVERIFY(row > 0);

        // The long message wraps at word boundaries...
        const QTextLayout* tl = v->line_layout(1);
        const QString text = v->line_text(1);
        QVERIFY(tl->lineCount() > 1);
        for (int i = 0; i + 1 < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            QCOMPARE(text.at(line.textStart() + line.textLength() - 1), QLatin1Char(' '));
            const QTextLine next = tl->lineAt(i + 1);
            QCOMPARE(next.y() + next.ascent() - (line.y() + line.ascent()), row);
        }
        // ...with its parts directly below each other, and 3 px below a
        // record plus 3 px above the next one.
        QCOMPARE(r2.top() - r1.top(), row + 6);
        QCOMPARE(r2.height(), row * tl->lineCount());
        QCOMPARE(r3.top() - r2.top(), row * tl->lineCount() + 6);
    }

    // A run without blanks thousands of characters long (an engine line of
    // a megabyte without a break) wraps anywhere: breaking it at word
    // boundaries takes QTextLayout time that grows with the square of the
    // run. Every character is still shown, the rows one below the other.
    void a_long_unbroken_run_wraps_anywhere()
    {
        Fixture f;
        f.window.show();
        f.panel->log(QStringLiteral("kelime ").repeated(40));
        f.panel->log(QStringLiteral("başı ") + QString(1024 * 1024, u'x') + QStringLiteral(" sonu"));
        f.panel->_flush();
        LogView* v = f.view();
        QCOMPARE(v->line_layout(0)->textOption().wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QTextLayout* tl = v->line_layout(1);
        QCOMPARE(tl->textOption().wrapMode(), QTextOption::WrapAnywhere);
        QVERIFY(tl->lineCount() > 1000);
        int shown = 0;
        for (int i = 0; i < tl->lineCount(); ++i) {
            QCOMPARE(tl->lineAt(i).textStart(), shown);
            shown += tl->lineAt(i).textLength();
        }
        QCOMPARE(qsizetype(shown), v->line_text(1).size());
        QCOMPARE(v->line_rect(1).height(), v->row_height() * tl->lineCount());
    }

    void a_narrower_view_wraps_again_and_stays_at_the_end()
    {
        Fixture f;
        f.window.show();
        for (int i = 0; i < 200; ++i)
            f.panel->log(QStringLiteral("satır %1").arg(i));
        f.panel->log(QStringLiteral("kelime ").repeated(30));
        f.panel->_flush();
        LogView* v = f.view();
        const qsizetype last = v->line_count() - 1;
        const int wide_rows = v->line_layout(last)->lineCount();

        f.panel->resize(300, 400);
        QVERIFY(v->line_layout(last)->lineCount() > wide_rows);
        QScrollBar* bar = v->verticalScrollBar();
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(v->line_rect(last).bottom() + LogView::LINE_PAD, qreal(bar->value() + v->viewport()->height()));
    }

    void the_scroll_range_is_exact_once_every_line_was_seen()
    {
        // Lines off screen count with an estimate of their rows; scrolling
        // through lays each out, and then the range is what they really take.
        Fixture f;
        f.window.show();
        for (int i = 0; i < 400; ++i)
            f.panel->log(QStringLiteral("kayıt %1 ").arg(i) + QStringLiteral("ab-cd ").repeated(i % 40),
                         i % 3 ? LogLevel::BILGI : QStringLiteral("x"));
        f.panel->_flush();
        LogView* v = f.view();
        QScrollBar* bar = v->verticalScrollBar();
        for (int y = 0; y < bar->maximum(); y += bar->pageStep())
            bar->setValue(y);
        bar->setValue(bar->maximum());

        qreal exact = 0;
        for (qsizetype i = 0; i < v->line_count(); ++i) {
            const QRectF r = v->line_rect(i);
            QCOMPARE(r.top(), exact + LogView::LINE_PAD);
            QCOMPARE(r.height(), qreal(v->line_layout(i)->lineCount() * v->row_height()));
            exact = r.bottom() + LogView::LINE_PAD;
        }
        QCOMPARE(qreal(bar->maximum() + v->viewport()->height()), exact);
    }

    void the_queue_outlives_the_panel()
    {
        LogFn sink;
        std::weak_ptr<LogQueue> queue;
        {
            Fixture f;
            sink = f.panel->sink();
            queue = f.panel->queue();
        }
        // A background job still logging after the window is gone.
        std::thread late([sink] { sink(QStringLiteral("geç"), LogLevel::SISTEM); });
        late.join();
        const std::shared_ptr<LogQueue> q = queue.lock();
        QVERIFY(q);
        const auto left = q->take_all();
        QCOMPARE(left.size(), std::size_t(1));
        QCOMPARE(left.front().msg, QStringLiteral("geç"));
    }

    void records_are_drawn_where_they_stand()
    {
        Fixture f;
        f.window.show();
        f.panel->log(QStringLiteral("████ ████"), LogLevel::HATA);
        f.panel->log(QStringLiteral("████"), LogLevel::BASARI);
        f.panel->_flush();
        LogView* v = f.view();
        const qsizetype msg = STAMP_TEXT.size() + 2;
        QCOMPARE(testing::pixel(v->viewport(), centre_of(v, 0, msg)), C::red);
        QCOMPARE(testing::pixel(v->viewport(), centre_of(v, 1, msg)), C::green);
        QCOMPARE(testing::pixel(v->viewport(), centre_of(v, 0, msg + 4)), C::bg0); // the space
    }

    void a_selection_is_drawn_cyan_on_cyan_dark()
    {
        Fixture f;
        f.window.show();
        f.panel->log(QStringLiteral("████ ████ ████"), LogLevel::HATA);
        f.panel->_flush();
        LogView* v = f.view();
        const qsizetype msg = STAMP_TEXT.size() + 2;
        // The first two blocks and the space between them.
        drag(v->viewport(), point_of(v, 0, msg), point_of(v, 0, msg + 9));
        QCOMPARE(v->selected_text(), QStringLiteral("████ ████"));
        QCOMPARE(testing::pixel(v->viewport(), centre_of(v, 0, msg)), C::cyan);
        QCOMPARE(testing::pixel(v->viewport(), centre_of(v, 0, msg + 4)), C::cyan_dark);
        QCOMPARE(testing::pixel(v->viewport(), centre_of(v, 0, msg + 10)), C::red);
        QCOMPARE(testing::pixel(v->viewport(), centre_of(v, 0, msg + 9)), C::bg0);
    }

    void the_mouse_selects_and_ctrl_c_copies_data()
    {
        QTest::addColumn<bool>("backwards");
        QTest::newRow("top down") << false;
        QTest::newRow("bottom up") << true;
    }
    void the_mouse_selects_and_ctrl_c_copies()
    {
        QFETCH(bool, backwards);
        Fixture f;
        f.window.show();
        f.panel->log(QStringLiteral("birinci satır"));
        f.panel->log(QStringLiteral("ikinci satır"), LogLevel::UYARI);
        f.panel->log(QStringLiteral("üçüncü satır"));
        f.panel->_flush();
        LogView* v = f.view();
        const qsizetype msg = STAMP_TEXT.size() + 2;
        QPoint from = point_of(v, 0, msg + 8);
        QPoint to = point_of(v, 2, msg + 6);
        if (backwards)
            std::swap(from, to);
        drag(v->viewport(), from, to);

        const QString expected = QStringLiteral("satır\n") + STAMP_TEXT + QStringLiteral("⚠ ikinci satır\n") +
                                 STAMP_TEXT + QStringLiteral("ℹ üçüncü");
        QCOMPARE(v->selected_text(), expected);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);

        // A click without a drag drops the selection.
        drag(v->viewport(), to, to);
        QCOMPARE(v->selected_text(), QString());
    }

    void ctrl_a_selects_every_line()
    {
        Fixture f;
        f.window.show();
        for (int i = 0; i < 50; ++i)
            f.panel->log(QStringLiteral("satır %1\ndevamı").arg(i));
        f.panel->_flush();
        LogView* v = f.view();
        QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), f.lines().join(QLatin1Char('\n')));
        QCOMPARE(f.lines().size(), 100);
    }

    void the_view_keeps_its_colours()
    {
        Fixture f;
        LogView* view = f.view();
        QCOMPARE(view->palette().color(QPalette::Highlight), C::cyan_dark);
        QCOMPARE(view->palette().color(QPalette::HighlightedText), C::cyan);
        QCOMPARE(view->palette().color(QPalette::Inactive, QPalette::Highlight), C::cyan_dark);
        QCOMPARE(view->palette().color(QPalette::Base), C::bg0);
    }

    // "Kopyala" puts every line on the clipboard, also those scrolled out
    // of sight and those still queued, each line as shown, one per line.
    void copy_puts_the_whole_log_on_the_clipboard()
    {
        Fixture f;
        f.window.show();
        for (int i = 0; i < 500; ++i)
            f.panel->log(QString::number(i));
        f.panel->_flush();
        f.panel->log(QStringLiteral("iki\nsatır"), LogLevel::HATA);
        QGuiApplication::clipboard()->clear();
        QTest::mousePress(f.panel->copy_button(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 (numbered(0, 500) + QStringList{STAMP_TEXT + QStringLiteral("✗ iki"), QStringLiteral("satır")})
                         .join(QLatin1Char('\n'))
                     + QLatin1Char('\n'));
        f.panel->_flush();
        QCOMPARE(f.lines().constLast(), STAMP_TEXT + QStringLiteral("◈ Log panoya kopyalandı (502 satır)."));
    }

    // "Kaydet…" asks where, offering a name with the date and time, and
    // writes the whole log there as UTF-8; a cancelled question writes
    // nothing, and a file that cannot be written is said in the log.
    void save_writes_the_whole_log_as_utf8_data()
    {
        QTest::addColumn<QString>("answer"); // "file", "cancel", "unwritable"
        QTest::newRow("saved") << "file";
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("folder missing") << "unwritable";
    }
    void save_writes_the_whole_log_as_utf8()
    {
        QFETCH(QString, answer);
        QTemporaryDir dir;
        Fixture f;
        QString offered;
        QString asked;
        QString path = dir.filePath(QStringLiteral("log.txt"));
        if (answer == QLatin1String("cancel"))
            path.clear();
        else if (answer == QLatin1String("unwritable"))
            path = dir.filePath(QStringLiteral("yok/log.txt"));
        f.panel->set_ask_save_path([&](QWidget*, const QString& title, const QString& suggested) {
            asked = title;
            offered = suggested;
            return path;
        });
        f.panel->log(QStringLiteral("Türkçe: çğıöşü İ"));
        f.panel->_flush();
        QTest::mousePress(f.panel->save_button(), Qt::LeftButton);
        QCOMPARE(asked, QStringLiteral("Logu Kaydet"));
        QVERIFY2(QRegularExpression(QStringLiteral("ostrafen-log-\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}\\.txt$"))
                     .match(offered)
                     .hasMatch(),
                 qPrintable(offered));
        f.panel->_flush();
        if (answer == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
            QCOMPARE(QString::fromUtf8(file.readAll()), STAMP_TEXT + QStringLiteral("ℹ Türkçe: çğıöşü İ\n"));
            QCOMPARE(f.lines().constLast(),
                     STAMP_TEXT + QStringLiteral("✓ Log kaydedildi: ") + QDir::toNativeSeparators(path));
        } else if (answer == QLatin1String("cancel")) {
            QCOMPARE(f.lines().size(), 1);
        } else {
            QVERIFY(!QFile::exists(path));
            QVERIFY2(f.lines().constLast().startsWith(STAMP_TEXT + QStringLiteral("✗ Log kaydedilemedi: ")
                                                      + QDir::toNativeSeparators(path) + QStringLiteral(" — ")),
                     qPrintable(f.lines().constLast()));
        }
    }

    // A long log is saved whole: every line, in order, none cut.
    void a_hundred_thousand_lines_are_saved_whole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        Fixture f;
        f.panel->set_ask_save_path([&](QWidget*, const QString&, const QString&) { return path; });
        const int n = 100000;
        for (int i = 0; i < n; ++i)
            f.panel->log(QStringLiteral("satır %1 ş").arg(i));
        f.drain_all();
        QCOMPARE(f.view()->line_count(), qsizetype(n));
        f.panel->_kaydet();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), n + 1); // the last line ends too
        QVERIFY(lines.constLast().isEmpty());
        for (int i = 0; i < n; ++i) {
            if (lines.at(i) != STAMP_TEXT + QStringLiteral("ℹ satır %1 ş").arg(i))
                QFAIL(qPrintable(QStringLiteral("line %1: %2").arg(i).arg(lines.at(i))));
        }
    }

    // "↓ En yeni" shows only while the user has scrolled up; it brings the
    // view to the newest line, and the view follows new lines again.
    void newest_shows_when_scrolled_up_and_resumes_following()
    {
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        ModernButton* newest = f.panel->newest_button();
        QCOMPARE(newest->text(), QStringLiteral("↓  En yeni"));
        for (int i = 0; i < 300; ++i)
            f.panel->log(QString::number(i));
        f.panel->_flush();
        QScrollBar* bar = f.view()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QVERIFY(!newest->isVisible()); // following the end

        bar->setValue(bar->maximum() / 2);
        QVERIFY(newest->isVisible());
        // In the header, left of "Kopyala", over no line of the text.
        QWidget* copy = f.panel->controls().at(0);
        QCOMPARE(newest->parentWidget(), copy->parentWidget());
        QVERIFY(newest->geometry().right() < copy->geometry().left());
        const QRect text(f.view()->viewport()->mapTo(f.panel, QPoint(0, 0)), f.view()->viewport()->size());
        QVERIFY(!text.intersects(QRect(newest->mapTo(f.panel, QPoint(0, 0)), newest->size())));
        f.panel->log(QStringLiteral("yeni"));
        f.panel->_flush();
        QVERIFY(bar->value() < bar->maximum()); // scrolled up: kept in place
        QVERIFY(newest->isVisible());

        QTest::mousePress(newest, Qt::LeftButton);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(!newest->isVisible());
        f.panel->log(QStringLiteral("daha yeni"));
        f.panel->_flush();
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(f.view()->line_text(f.view()->line_count() - 1), STAMP_TEXT + QStringLiteral("ℹ daha yeni"));
        QVERIFY(!newest->isVisible());

        // Cleared, there is nothing to scroll back to.
        bar->setValue(0);
        QVERIFY(newest->isVisible());
        f.panel->_clear();
        QVERIFY(!newest->isVisible());
    }
};

QTEST_MAIN(TestLogPanel)
#include "tst_log_panel.moc"
