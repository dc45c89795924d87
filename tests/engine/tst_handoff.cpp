// Background jobs and their way back to the UI thread.
#include "engine/handoff.h"

#include <QTest>

#include <atomic>
#include <memory>
#include <stdexcept>

using namespace ostrafen;

class TestHandoff : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void a_failing_job_ends_only_itself()
    {
        // Shared ownership keeps the flag alive for a detached thread that may outlast this
        // function.
        auto after = std::make_shared<std::atomic<bool>>(false);
        detached_job([] { throw std::runtime_error("iş bozuldu"); });
        // An int is not a std::exception, so a handler for that type alone would miss it.
        detached_job([] { throw 42; });
        detached_job([after] { *after = true; });
        // Had a failure escaped its thread, the program would have ended.
        QTRY_VERIFY(after->load());
    }

    void posts_arrive_in_order_and_stop_after_detach()
    {
        auto receiver = std::make_unique<QObject>();
        auto handoff = UiHandoff::create(receiver.get());
        QStringList seen;
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The job only posts. The list is changed by the posted calls on the UI thread, so it
        // needs no lock.
        detached_job([handoff, &seen, done] {
            for (int i = 0; i < 50; ++i)
                handoff->post([&seen, i] { seen << QString::number(i); });
            *done = true;
        });
        QTRY_VERIFY(done->load());
        QTRY_COMPARE(seen.size(), 50);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(seen.at(i), QString::number(i));

        handoff->detach();
        // This is posted after detaching but while the receiver still lives, so the detach itself
        // must stop it. Processing events then gives a wrongly queued call its chance to run.
        handoff->post([&seen] { seen << QStringLiteral("late"); });
        receiver.reset();
        QCoreApplication::processEvents();
        QCOMPARE(seen.size(), 50);
    }
};

QTEST_GUILESS_MAIN(TestHandoff)
#include "tst_handoff.moc"
