#include "app/panel_fit.h"

#include "ui/log/log_panel.h"
#include "ui/kit/list_scroll.h"
#include "ui/platform_card.h"
#include "ui/tab_bar.h"
#include "ui/title_bar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace ostrafen {

PanelFit::PanelFit(const Parts& parts)
    : QObject(parts.window)
    , _p(parts)
{
    _p.window->installEventFilter(this);
    _p.right->installEventFilter(this);
    _p.card->installEventFilter(this);
    fit();
}

void PanelFit::fit()
{
    _fit_compact();
    _fit_columns();
}

void PanelFit::_fit_compact()
{
    // Decided by the window alone, which the panel's own layout does not
    // change, so the rule cannot flip back and forth.
    const bool compact = _p.window->height() < COMPACT_BELOW;
    _p.title->set_compact(compact);
    _p.tabs->set_compact(compact);
    _p.columns->setContentsMargins(16, compact ? 6 : 12, 16, compact ? 6 : 16);
    _p.card->set_compact(compact);
}

void PanelFit::_fit_columns()
{
    // Not on the sizes a column has before it first shows.
    if (!_p.right->isVisible())
        return;
    const int room = _p.right->height() - GAP - _p.log->minimumSizeHint().height();
    _p.card->fit_to_height(room);
    _p.card_scroll->setMaximumHeight(std::max(room, _p.card_scroll->minimumSizeHint().height()));
}

bool PanelFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _p.window && event->type() == QEvent::Resize)
        _fit_compact();
    else if ((watched == _p.right && event->type() == QEvent::Resize)
             || (watched == _p.card && event->type() == QEvent::LayoutRequest))
        _fit_columns();
    return QObject::eventFilter(watched, event);
}

} // namespace ostrafen
