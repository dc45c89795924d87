#pragma once
// A platform test at a glance: the card's summary line and the plain text
// of the last test for a problem report.

#include "probe/reachability.h"

#include <QString>

namespace ostrafen {

// "N/M engelli: A, B, C" (N blocked of M tested), or "0/M engelli".
QString test_summary_text(const ReachResults& results);

// The summary, then one line per entry ("Discord: BLOKLU (bağlantı
// sıfırlandı)") as the log words them.
QString test_report_text(const ReachResults& results);

} // namespace ostrafen
