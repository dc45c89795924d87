/*
 * Shows the result line of a test and keeps its unmarked text, so the line can be marked outdated
 * without the results.
 */
#include "ui/test_summary_label.h"

#include "probe/platform_texts.h"
#include "probe/test_summary.h"
#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/palette.h"

namespace ostrafen {

TestSummaryLabel::TestSummaryLabel(QWidget* parent)
    : QLabel(parent)
{
    setFont(ui_font(9, true));
    setWordWrap(true);
    setContentsMargins(2, 0, 2, 6);
    hide();
}

void TestSummaryLabel::show_results(const ReachResults& results)
{
    _text = test_summary_text(results);
    _stale = false;
    setText(_text);
    set_fg(this, blocked_names(results).isEmpty() ? C::green : C::amber);
    show();
}

void TestSummaryLabel::mark_stale()
{
    if (_text.isEmpty())
        return;
    _stale = true;
    // Built from the kept text, so a second call does not add the mark twice.
    setText(_text + QStringLiteral(" · ") + PlatformText::STALE_MARK);
    set_fg(this, C::txt_lo);
}

} // namespace ostrafen
