#include "app/panel_fit.h"

#include "ui/log/log_panel.h"
#include "ui/platform_card.h"

#include <QBoxLayout>
#include <QEvent>
#include <QWidget>

namespace ostrafen {

PanelFit::PanelFit(QWidget* window, QBoxLayout* columns, QWidget* right, PlatformCard* card, LogPanel* log)
    : QObject(window)
    , _window(window)
    , _columns(columns)
    , _right(right)
    , _card(card)
    , _log(log)
{
    _window->installEventFilter(this);
    _right->installEventFilter(this);
    _card->installEventFilter(this);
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
    const bool compact = _window->height() < COMPACT_BELOW;
    _columns->setContentsMargins(16, compact ? 6 : 12, 16, compact ? 6 : 16);
    _card->set_compact(compact);
}

void PanelFit::_fit_columns()
{
    // Not on the sizes a column has before it first shows.
    if (!_right->isVisible())
        return;
    _card->fit_to_height(_right->height() - GAP - _log->minimumSizeHint().height());
}

bool PanelFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _window && event->type() == QEvent::Resize)
        _fit_compact();
    else if ((watched == _right && event->type() == QEvent::Resize)
             || (watched == _card && event->type() == QEvent::LayoutRequest))
        _fit_columns();
    return QObject::eventFilter(watched, event);
}

} // namespace ostrafen
