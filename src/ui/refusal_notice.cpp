/*
 * Lays a word-wrapped label over its parent window next to a control and hides it when a
 * single-shot timer runs out. Each show_under() replaces text, size and place and starts the time
 * again; expire() serves both the timeout and an early hide.
 */
#include "ui/refusal_notice.h"

#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

namespace ostrafen {

RefusalNotice::RefusalNotice(QWidget* window)
    : QLabel(window)
{
    setWordWrap(true);
    setFont(ui_font(9, true));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; padding: 4px 8px; }")
                      .arg(C::css(C::amber_dark), C::css(C::amber), C::css(C::amber_dim)));
    hide();
    _timer.setSingleShot(true);
    _timer.setInterval(SHOW_MS);
    connect(&_timer, &QTimer::timeout, this, &RefusalNotice::expire);
}

void RefusalNotice::show_under(QWidget* anchor, const QString& reason)
{
    QWidget* window = parentWidget();
    if (!anchor || !window)
        return;
    _anchor = anchor;
    setText(reason);
    const int width = anchor->width();
    setFixedWidth(width);
    // The wrapped height depends on the width, so the width is fixed first; the size hint stands
    // in when no such height is given.
    const int height = heightForWidth(width);
    setFixedHeight(height > 0 ? height : sizeHint().height());
    // In a window 600 px tall, an anchor at y 570 and 20 px high puts the note at 592. A 30 px
    // note would not fit, so it moves to 570 - 30 - 2 = 538.
    QPoint at = anchor->mapTo(window, QPoint(0, anchor->height() + 2));
    // Above the control when there is no room under it.
    if (at.y() + this->height() > window->height())
        at.setY(anchor->mapTo(window, QPoint(0, 0)).y() - this->height() - 2);
    move(at);
    raise();
    show();
    _timer.start();
}

void RefusalNotice::expire()
{
    _timer.stop();
    hide();
    _anchor.clear();
}

} // namespace ostrafen
