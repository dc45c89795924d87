#include "ui/kit/page_scroll.h"

#include "ui/kit/frames.h"
#include "ui/kit/palette.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace ostrafen {

PageScroll::PageScroll(QWidget* parent, QWidget* page)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page's size is set here from its least size: the toolkit's own
    // resizing would take its preferred height as the least one.
    setWidgetResizable(false);
    set_bg(this, C::bg0);
    set_bg(viewport(), C::bg0);
    style_scroll_bar(verticalScrollBar());
    style_scroll_bar(horizontalScrollBar());
    setWidget(page);
    page->installEventFilter(this);
}

QSize PageScroll::page_size(QSize view, QSize least, int bar)
{
    bool across = least.width() > view.width();
    bool down = least.height() > view.height();
    // A bar along one side takes room from the other, which may then need
    // its own bar too.
    if (across && !down)
        down = least.height() > view.height() - bar;
    if (down && !across)
        across = least.width() > view.width() - bar;
    const QSize room(view.width() - (down ? bar : 0), view.height() - (across ? bar : 0));
    return room.expandedTo(least);
}

void PageScroll::_fit_page()
{
    QWidget* page = widget();
    if (!page)
        return;
    const int bar = verticalScrollBar()->sizeHint().width();
    const QSize size = page_size(maximumViewportSize(), page->minimumSizeHint().expandedTo(page->minimumSize()), bar);
    if (page->size() != size)
        page->resize(size);
}

void PageScroll::resizeEvent(QResizeEvent* event)
{
    _fit_page();
    QScrollArea::resizeEvent(event);
}

bool PageScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        _fit_page();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace ostrafen
