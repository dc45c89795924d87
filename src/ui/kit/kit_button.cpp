#include "ui/kit/kit_button.h"

#include "ui/accessibility.h"
#include "ui/kit/frames.h"
#include "ui/kit/palette.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ostrafen {

KitButton::KitButton(QWidget* parent, const QFont& font, int pad_x, int pad_y, int ring_width)
    : QAbstractButton(parent)
    , _ring_width(ring_width)
{
    install_accessibility();
    // Reached by Tab; a click leaves the focus where it was, as before.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    setContentsMargins(ring_width, ring_width, ring_width, ring_width);

    // The label only draws the text: the button paints the background, takes
    // the pointer and is the one item assistive technology sees.
    _label = make_label(this, QString(), font, C::txt_hi, C::bg0, pad_x, pad_y);
    _label->setAutoFillBackground(false);
    _label->setAttribute(Qt::WA_TransparentForMouseEvents);
    _label->setFocusPolicy(Qt::NoFocus);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _column->addWidget(_label);
}

void KitButton::set_label(const QString& shown, const QString& name)
{
    _name = name;
    _label->setText(shown);
    setText(shown);
}

void KitButton::set_looks(const Look& normal, const Look& hover)
{
    _normal = normal;
    _hover = hover;
    _hovered = false;
    _apply();
}

void KitButton::_apply()
{
    // The button paints the background; the label's palette still names it.
    QPalette pal = _label->palette();
    pal.setColor(QPalette::Window, look().bg.isValid() ? look().bg : palette().color(QPalette::Window));
    _label->setPalette(pal);
    set_fg(_label, look().fg);
    update();
}

void KitButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Look& l = look();
    const QRect r = rect();
    const int w = _ring_width;
    if (l.bg.isValid())
        p.fillRect(r.adjusted(w, w, -w, -w), l.bg);
    if (w > 0 && l.ring.isValid()) {
        // Four bands keep the ring crisp at any width.
        p.fillRect(QRect(0, 0, r.width(), w), l.ring);
        p.fillRect(QRect(0, r.height() - w, r.width(), w), l.ring);
        p.fillRect(QRect(0, 0, w, r.height()), l.ring);
        p.fillRect(QRect(r.width() - w, 0, w, r.height()), l.ring);
    }
    if (_focus_ring) {
        const QRect f = focus_area().adjusted(_focus_inset, _focus_inset, -_focus_inset - 1, -_focus_inset - 1);
        p.setPen(QPen(C::txt_hi, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(f);
    }
}

void KitButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    _hovered = true;
    _apply();
}

void KitButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    _hovered = false;
    _apply();
}

void KitButton::mousePressEvent(QMouseEvent* event)
{
    // Handled here whatever the button, so a press goes no further; only the
    // left one acts, and at once.
    event->accept();
    if (event->button() == Qt::LeftButton && acts_at(event->position().toPoint()))
        click();
}

void KitButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void KitButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void KitButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // With Ctrl, Alt and the like the key means something else: not a press.
        if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            event->ignore();
            return;
        }
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event);
}

void KitButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    const Qt::FocusReason r = event->reason();
    _focus_ring = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
    update();
}

void KitButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    _focus_ring = false;
    update();
}

} // namespace ostrafen
