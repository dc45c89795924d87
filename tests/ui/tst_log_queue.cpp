/*
 * Checks that LogQueue hands back what was pushed, in order and unaltered. Records go in through
 * push as a message and a level, and come out either as a deque of LogRecord from take_all or as a
 * LogBatch from take, whose messages are read as UTF-8 bytes. Each test builds its own queue, so
 * the tests share no state.
 */
#include "engine/collaborators.h"
#include "ui/log/log_queue.h"

#include <QTest>

#include <thread>

using namespace ostrafen;

class TestLogQueue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void records_come_back_as_queued()
    {
        LogQueue q;
        // The explicit length 3 keeps the embedded NUL, which would otherwise end the string at
        // "a".
        const QStringList messages = {QStringLiteral("Servis başarıyla başlatıldı."), QString(),
                                      QString::fromUtf16(u"a\0b", 3), QStringLiteral("🛡 satır\r\nikinci"),
                                      QStringLiteral("x").repeated(70000)};
        // Levels are compared as plain strings, so an unlisted one and an empty one must also come
        // back unchanged.
        const QStringList levels = {LogLevel::BASARI, LogLevel::BILGI, QStringLiteral("baska"), LogLevel::HATA,
                                    QString()};
        QVERIFY(q.empty());
        for (qsizetype i = 0; i < messages.size(); ++i)
            q.push(messages[i], levels[i]);
        QVERIFY(!q.empty());

        const std::deque<LogRecord> out = q.take_all();
        QCOMPARE(out.size(), std::size_t(messages.size()));
        for (qsizetype i = 0; i < messages.size(); ++i) {
            QCOMPARE(out[std::size_t(i)].msg, messages[i]);
            QCOMPARE(out[std::size_t(i)].tur, levels[i]);
        }
        QVERIFY(q.empty());
        QVERIFY(q.take().empty());
    }

    void a_batch_holds_utf8_and_the_queue_starts_over()
    {
        LogQueue q;
        q.push(QStringLiteral("ğ"), LogLevel::UYARI);
        const LogBatch first = q.take();
        QCOMPARE(first.size(), std::size_t(1));
        // U+011F takes two bytes in UTF-8, C4 9F.
        QCOMPARE(first.message(0), QByteArrayView("\xC4\x9F"));
        QCOMPARE(first.level(0), LogLevel::UYARI);

        // Many records after a take: the buffer grows again from nothing.
        for (int i = 0; i < 100000; ++i)
            q.push(QString::number(i), LogLevel::BILGI);
        const LogBatch second = q.take();
        QCOMPARE(second.size(), std::size_t(100000));
        for (std::size_t i = 0; i < second.size(); i += 997)
            QCOMPARE(second.message(i), QByteArray::number(qulonglong(i)));
        // The stride of 997 last lands on 99700, so the final record needs its own check.
        QCOMPARE(second.message(99999), QByteArrayView("99999"));
    }

    void an_unpaired_surrogate_becomes_a_replacement_character()
    {
        LogQueue q;
        // A lone high surrogate has no UTF-8 form; the "a" after it must survive the substitution.
        q.push(QString(QChar(0xD800)) + QStringLiteral("a"), LogLevel::BILGI);
        QCOMPARE(q.take_all().front().msg, QStringLiteral("\uFFFDa"));
    }

    void producers_on_many_threads()
    {
        LogQueue q;
        constexpr int PER_THREAD = 20000;
        std::vector<std::thread> producers;
        for (int t = 0; t < 4; ++t)
            producers.emplace_back([&q, t] {
                for (int i = 0; i < PER_THREAD; ++i)
                    q.push(QStringLiteral("%1:%2").arg(t).arg(i), LogLevel::BILGI);
            });
        // Taken while they are still at work: nothing lost, nothing torn.
        std::vector<int> next(4, 0);
        std::size_t seen = 0;
        auto check = [&](const LogBatch& b) {
            for (std::size_t i = 0; i < b.size(); ++i) {
                const QList<QByteArray> parts = b.message(i).toByteArray().split(':');
                QCOMPARE(parts.size(), qsizetype(2));
                const int t = parts[0].toInt();
                // Order is only required within one producer: "2:17" must arrive when next[2] is
                // 17, whatever other threads interleave.
                QCOMPARE(parts[1].toInt(), next[std::size_t(t)]++);
            }
            seen += b.size();
        };
        // Stops once at least 40000 of the 80000 records are seen, leaving the rest for the take
        // after the joins.
        while (seen < 4 * PER_THREAD / 2)
            check(q.take());
        for (std::thread& p : producers)
            p.join();
        // With all producers joined no push can follow, so this one take must hold the whole
        // remainder.
        check(q.take());
        QCOMPARE(seen, std::size_t(4 * PER_THREAD));
    }
};

QTEST_GUILESS_MAIN(TestLogQueue)
#include "tst_log_queue.moc"
