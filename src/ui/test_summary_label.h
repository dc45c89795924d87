#pragma once
// The platform card's summary line under its title: how many entries the
// last test found blocked and which ("3/10 engelli: Discord, YouTube,
// GitHub"), readable at a glance while only some rows are in sight. Greyed
// with "önceki test" once the engine has started or stopped since.

#include "probe/reachability.h"

#include <QLabel>

namespace ostrafen {

class TestSummaryLabel : public QLabel {
    Q_OBJECT
public:
    explicit TestSummaryLabel(QWidget* parent);

    // Hidden until the first results.
    void show_results(const ReachResults& results);
    void mark_stale();
    bool stale() const { return _stale; }

private:
    QString _text;
    bool _stale = false;
};

} // namespace ostrafen
