#include "engine/collaborators.h"
#include "ui/log_panel.h"
#include "ui/modern_button.h"
#include "ui/palette.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <memory>
#include <thread>

using namespace ostrafen;

namespace {

const QTime STAMP(9, 5, 7);
const QString STAMP_TEXT = QStringLiteral("[09:05:07] ");

struct Fixture {
    QWidget window;
    LogPanel* panel = new LogPanel(&window);
    Fixture()
    {
        panel->set_clock([] { return STAMP; });
        panel->resize(600, 400);
        window.resize(600, 400);
    }
    QTextDocument* doc() const { return panel->text_view()->document(); }
    QStringList lines() const
    {
        QStringList out;
        if (doc()->isEmpty())
            return out;
        for (QTextBlock b = doc()->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }
};

// Character format at `offset` within the last record's first block.
QTextCharFormat format_at(const QTextBlock& block, int offset)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (offset >= frag.position() - block.position() &&
            offset < frag.position() - block.position() + frag.length())
            return frag.charFormat();
    }
    return {};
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

        const QTextBlock b = f.doc()->firstBlock();
        const QTextCharFormat time = format_at(b, 1);
        QCOMPARE(time.foreground().color(), C::txt_lo);
        QCOMPARE(time.font().pixelSize(), 10);
        const QTextCharFormat ic = format_at(b, STAMP_TEXT.size());
        QCOMPARE(ic.foreground().color(), icon_color);
        QVERIFY(ic.font().bold());
        const QTextCharFormat msg = format_at(b, STAMP_TEXT.size() + icon.size() + 1);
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
        QVERIFY(f.doc()->isEmpty());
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
        QVERIFY(f.doc()->isEmpty());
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
        QVERIFY(f.doc()->isEmpty());
        f.panel->_flush();
        QCOMPARE(f.lines(), (QStringList{STAMP_TEXT + QStringLiteral("✗ kuyrukta 1"),
                                         STAMP_TEXT + QStringLiteral("ℹ kuyrukta 2"),
                                         STAMP_TEXT + QStringLiteral("◈ Log temizlendi.")}));
        const QTextBlock last = f.doc()->lastBlock();
        QCOMPARE(format_at(last, STAMP_TEXT.size()).foreground().color(), C::purple);
        QCOMPARE(format_at(last, STAMP_TEXT.size() + 2).foreground().color(), C::purple);
    }

    void the_clear_button_clears()
    {
        Fixture f;
        QCOMPARE(f.panel->clear_button()->text(), QStringLiteral("Temizle"));
        QCOMPARE(f.panel->clear_button()->ring_color(), C::border); // ghost
        f.panel->log(QStringLiteral("x"));
        f.panel->_flush();
        QTest::mousePress(f.panel->clear_button()->label(), Qt::LeftButton);
        QVERIFY(f.doc()->isEmpty());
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
        const QTextBlock second = f.doc()->firstBlock().next();
        QCOMPARE(format_at(second, 0).foreground().color(), C::amber);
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

    void every_write_scrolls_to_the_end()
    {
        Fixture f;
        f.window.show();
        for (int i = 0; i < 300; ++i)
            f.panel->log(QStringLiteral("satır %1").arg(i));
        f.panel->_flush();
        QScrollBar* bar = f.panel->text_view()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(0); // the user scrolls up
        f.panel->log(QStringLiteral("yeni"));
        f.panel->_flush();
        QCOMPARE(bar->value(), bar->maximum());
    }

    void spacing_around_records_and_none_between_wrapped_parts()
    {
        Fixture f;
        f.window.show();
        f.panel->log(QStringLiteral("kısa"));
        f.panel->log(QStringLiteral("uzun ") + QStringLiteral("kelime ").repeated(80));
        f.panel->log(QStringLiteral("kısa"));
        f.panel->_flush();
        QAbstractTextDocumentLayout* layout = f.doc()->documentLayout();
        const QTextBlock first = f.doc()->firstBlock();
        const QTextBlock wrapped = first.next();
        const QTextBlock third = wrapped.next();
        const QRectF r1 = layout->blockBoundingRect(first);
        const QRectF r2 = layout->blockBoundingRect(wrapped);
        const QRectF r3 = layout->blockBoundingRect(third);

        // Every line of a record is one fixed-height row (a symbol from a
        // taller fallback face must not push its row apart).
        const qreal row = wrapped.blockFormat().lineHeight();
        QVERIFY(row > 0);

        // The long message wraps at word boundaries...
        const QTextLayout* tl = wrapped.layout();
        QVERIFY(tl->lineCount() > 1);
        for (int i = 0; i + 1 < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            QCOMPARE(wrapped.text().at(line.textStart() + line.textLength() - 1), QLatin1Char(' '));
        }
        // ...with its parts directly below each other, and 3 px below a
        // record plus 3 px above the next one.
        QCOMPARE(r2.top() - r1.top(), row + 6);
        QCOMPARE(r3.top() - r2.top(), row * tl->lineCount() + 6);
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

    void the_view_is_read_only_and_selectable()
    {
        Fixture f;
        QTextEdit* view = f.panel->text_view();
        QVERIFY(view->isReadOnly());
        QVERIFY(view->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(view->palette().color(QPalette::Highlight), C::cyan_dark);
        QCOMPARE(view->palette().color(QPalette::HighlightedText), C::cyan);
        QCOMPARE(view->palette().color(QPalette::Base), C::bg0);
    }
};

QTEST_MAIN(TestLogPanel)
#include "tst_log_panel.moc"
