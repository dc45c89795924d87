#include "ui/kit/list_scroll.h"

#include "ui/kit/frames.h"
#include "ui/kit/palette.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace ostrafen {

ListScroll::ListScroll(QWidget* parent, QWidget* content)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    style_scroll_bar(verticalScrollBar());
    set_bg(viewport(), C::bg0);
    setWidget(content);
    // setWidget filters the content's events already, with eventFilter below.
}

void ListScroll::set_minimum_height(int height)
{
    if (height == _minimum_height)
        return;
    _minimum_height = height;
    updateGeometry();
}

QSize ListScroll::sizeHint() const
{
    const QWidget* content = widget();
    return content ? content->sizeHint() : QSize(0, 0);
}

QSize ListScroll::minimumSizeHint() const
{
    const QSize full = sizeHint();
    int width = widget() ? widget()->minimumSizeHint().expandedTo(widget()->minimumSize()).width() : 0;
    int height = std::min(full.height(), _minimum_height);
    // Where it scrolls, it holds its scroll bar beside the content: the
    // bar's container, which the view places, may need more than the bar.
    if (_minimum_height > 0 && height < full.height()) {
        const QScrollBar* bar = verticalScrollBar();
        const QWidget* holder = bar->parentWidget() && bar->parentWidget() != this ? bar->parentWidget() : bar;
        const QSize need = holder->minimumSizeHint().expandedTo(bar->minimumSizeHint());
        height = std::max(height, need.height());
        width += std::max(need.width(), bar->sizeHint().width());
    }
    return {width, height};
}

bool ListScroll::eventFilter(QObject* watched, QEvent* event)
{
    // Rows added or removed change the content's size only once they show;
    // the layout around the list then learns the new height here.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void scroll_into_sight(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p))
            area->ensureWidgetVisible(w, 0, 0);
    }
}

} // namespace ostrafen
