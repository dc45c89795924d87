/*
 * Gives widgets flat colours through their palettes, draws rings by hand and joins several layered
 * widgets into one pointer target. The helpers build on one another: decoration_frame adds to
 * color_frame, which, like make_label, gets its background from set_bg. Scroll bars are coloured
 * by a style sheet instead, and tooltips by a palette shared across the application.
 * PointerBinding sits as an event filter in front of its layers and keeps a bit mask of those
 * under the pointer, from which it tells when the whole has been left.
 */
#include "ui/kit/frames.h"

#include "ui/accessibility.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

#include <QToolTip>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

namespace ostrafen {

// Window is the role a plain widget fills with, Base the one text fields and item views use, so
// both get the colour. Auto-fill has to be on as well, since a child widget otherwise lets its
// parent's background show.
void set_bg(QWidget* w, const QColor& bg)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, bg);
    pal.setColor(QPalette::Base, bg);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Starts from the widget's present palette, as set_bg does, so the two can be called in either
// order without undoing each other.
void set_fg(QWidget* w, const QColor& fg)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, fg);
    pal.setColor(QPalette::Text, fg);
    pal.setColor(QPalette::ButtonText, fg);
    w->setPalette(pal);
}

QFrame* color_frame(QWidget* parent, const QColor& bg)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    set_bg(f, bg);
    return f;
}

QFrame* decoration_frame(QWidget* parent, const QColor& color)
{
    QFrame* f = color_frame(parent, color);
    hide_from_readers(f);
    return f;
}

QLabel* make_label(QWidget* parent, const QString& text, const QFont& font, const QColor& fg,
                   const QColor& bg, int pad_x, int pad_y)
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    // Plain text keeps Qt from guessing at rich text, so angle brackets in a label appear as they
    // are.
    l->setTextFormat(Qt::PlainText);
    // With a 15 px line and a pad_y of 4, the floor below comes to 15 + 2 * 4 = 23 px.
    l->setContentsMargins(pad_x, pad_y, pad_x, pad_y);
    // Qt 6.4 leaves a large vertical padding out of the label's size hint;
    // a floor of one line plus the padding gives the label its true height.
    if (pad_y > 0)
        l->setMinimumHeight(QFontMetrics(font).height() + 2 * pad_y);
    set_bg(l, bg);
    set_fg(l, fg);
    return l;
}

void apply_tooltip_look()
{
    QPalette pal = QToolTip::palette();
    // A colour set for one group leaves the others alone, so it is written to all three.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::ToolTipBase, C::bg3);
        pal.setColor(group, QPalette::ToolTipText, C::txt_hi);
        pal.setColor(group, QPalette::Window, C::bg3);
        pal.setColor(group, QPalette::WindowText, C::txt_hi);
    }
    QToolTip::setPalette(pal);
    QToolTip::setFont(ui_font(9));
}

RingFrame::RingFrame(QWidget* parent, const QColor& bg, const QColor& ring, int width)
    : QFrame(parent)
    , _bg(bg)
    , _ring(ring)
    , _width(width)
{
    setFrameShape(QFrame::NoFrame);
    setContentsMargins(width, width, width, width);
}

void RingFrame::set_ring(const QColor& ring)
{
    // An equal colour costs no repaint. The width is fixed at construction, so a new colour never
    // moves the content.
    if (_ring == ring)
        return;
    _ring = ring;
    update();
}

void RingFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    if (_bg.isValid())
        p.fillRect(r, _bg);
    // The ring as four bands so it stays crisp at any width.
    const int w = _width;
    // In a 100 x 40 frame with a 2 px ring, the bottom band starts at y = 38 and the right one at
    // x = 98. The bands come after the background, which fills the whole rectangle and would cover
    // them.
    p.fillRect(QRect(0, 0, r.width(), w), _ring);
    p.fillRect(QRect(0, r.height() - w, r.width(), w), _ring);
    p.fillRect(QRect(0, 0, w, r.height()), _ring);
    p.fillRect(QRect(r.width() - w, 0, w, r.height()), _ring);
}

// The owner becomes the QObject parent and so deletes the binding with itself. The layers are not
// owned; after the constructor their pointers are only compared, never followed.
PointerBinding::PointerBinding(QObject* owner, std::vector<QWidget*> layers, Handlers handlers)
    : QObject(owner)
    , _layers(std::move(layers))
    , _h(std::move(handlers))
{
    for (QWidget* w : _layers)
        w->installEventFilter(this);
}

bool PointerBinding::eventFilter(QObject* watched, QEvent* event)
{
    // Layer i has bit i of the mask, so there may be no more layers than an unsigned has bits.
    // Zero means the watched object is none of them.
    unsigned bit = 0;
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i] == watched)
            bit = 1u << i;
    }
    if (!bit)
        return false;

    switch (event->type()) {
    case QEvent::Enter:
        // With an outer layer on bit 0 and an inner one on bit 1, moving inwards takes the mask
        // from 1 to 3, and moving back out returns it to 1 without on_leave. Leaving the outer
        // layer then gives 0 and runs it.
        _inside |= bit;
        if (_h.on_enter)
            _h.on_enter();
        break;
    case QEvent::Leave:
        // Qt does not send an enter to an outer layer when the pointer moves
        // back onto it from an inner one, so the look returns to normal only
        // once no layer holds the pointer.
        _inside &= ~bit;
        if (!_inside && _h.on_leave)
            _h.on_leave();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A double click's second press arrives as DblClick; it is a press too.
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return true;
        if (_h.on_press)
            _h.on_press();
        return true;
    }
    // Releases are consumed like the presses, so no parent layer sees a release whose press it
    // never got.
    case QEvent::MouseButtonRelease:
        return true;
    default:
        break;
    }
    // Enter and leave end here too, so each layer still handles them itself.
    return false;
}

// One sheet covers both directions, so the same call suits either bar. The page areas take the
// trough's colour, which leaves only the handle standing out.
void style_scroll_bar(QScrollBar* bar)
{
    using C::css;
    const ScrollBarColors& c = SCROLL_BAR_COLORS;
    // The handle is drawn 6 px wide inside the 12 px trough; the whole
    // trough still takes the pointer.
    bar->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: %1; width: 12px; margin: 0px; border: none; }"
                       "QScrollBar::handle:vertical { background: %2; min-height: 24px; margin: 0px 3px;"
                       " border-radius: 3px; }"
                       "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed"
                       " { background: %3; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                       " { height: 0px; border: none; background: %1; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: %1; }"
                       "QScrollBar:horizontal { background: %1; height: 12px; margin: 0px; border: none; }"
                       "QScrollBar::handle:horizontal { background: %2; min-width: 24px; margin: 3px 0px;"
                       " border-radius: 3px; }"
                       "QScrollBar::handle:horizontal:hover, QScrollBar::handle:horizontal:pressed"
                       " { background: %3; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal"
                       " { width: 0px; border: none; background: %1; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: %1; }")
            .arg(css(c.trough), css(c.handle), css(c.handle_active)));
}

} // namespace ostrafen
