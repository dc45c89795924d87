#pragma once
// Helpers of the fault tests: an sc runner that can be made to miss its
// program and that tells how many commands are still under way, and the
// whole log as one text.

#include "app/ostrafen_app.h"
#include "engine/sc_runner.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <atomic>
#include <memory>

namespace faulttest {

using namespace ostrafen;

// The real runner, with a switch that replaces "sc" by a program that is
// not on the system (as when sc cannot be found or started).
struct ScSwitch {
    std::atomic<bool> present{true};
    std::atomic<int> in_flight{0};
    std::atomic<int> calls{0};

    static CommandRunner runner(const std::shared_ptr<ScSwitch>& sw)
    {
        return [sw](const QStringList& arglar) {
            ++sw->calls;
            ++sw->in_flight;
            QStringList a = arglar;
            if (!sw->present.load() && !a.isEmpty())
                a[0] = QStringLiteral("ostrafen-no-such-sc");
            const CommandResult r = sc_komutu_calistir(a);
            --sw->in_flight;
            return r;
        };
    }
};

// Every line of the log view as shown, joined by LF: a message with line
// breaks reads as it was written, after its time stamp and icon.
inline QString log_text(const OstrafenApp& app)
{
    app.log->_flush();
    QStringList lines;
    const LogView* view = app.log->text_view();
    for (qsizetype i = 0; i < view->line_count(); ++i)
        lines << view->line_text(i);
    return lines.join(QLatin1Char('\n'));
}

// `n` bytes of any value, the same for the same seed.
inline QByteArray random_bytes(quint32 seed, int n)
{
    QRandomGenerator g(seed);
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(g.bounded(256));
    return b;
}

// How long destroying the window took, in milliseconds.
template <typename Owner>
qint64 close_ms(Owner& app)
{
    QElapsedTimer t;
    t.start();
    app.reset();
    return t.elapsed();
}

} // namespace faulttest
