/*
 * Turns the results of one reachability run into text: a count line naming the blocked entries,
 * which also heads a report with one verdict line per entry.
 */
#include "probe/test_summary.h"

#include "probe/platform_texts.h"

#include <QStringList>

namespace ostrafen {

namespace T = PlatformText;

QString test_summary_text(const ReachResults& results)
{
    const QStringList blocked = blocked_names(results);
    if (blocked.isEmpty())
        return T::SUMMARY_NONE.arg(results.size());
    // The names go in last, so a "%1" inside one is not taken for a placeholder.
    return T::SUMMARY.arg(blocked.size()).arg(results.size()).arg(blocked.join(QStringLiteral(", ")));
}

QString test_report_text(const ReachResults& results)
{
    QStringList lines{test_summary_text(results)};
    for (const ReachOutcome& r : results) {
        QString verdict = T::LOG_RESULT_OK;
        if (r.unverified())
            verdict = T::LOG_RESULT_REASON.arg(T::LOG_RESULT_UNVERIFIED, T::REASON_NO_TLS);
        else if (r.blocked())
            verdict = T::LOG_RESULT_REASON.arg(T::LOG_RESULT_BLOCKED, failure_text(r.failure));
        lines << r.name + QStringLiteral(": ") + verdict;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace ostrafen
