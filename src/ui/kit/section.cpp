/*
 * Builds a titled card from nested frames and appends it to the parent's vertical layout.
 * stack_layout finds or makes that layout, so repeated make_section calls on one parent stack
 * their cards in call order. The frames are parented from the outside in, and the returned Section
 * only points at them, so the caller fills body and header but need not delete anything.
 */
#include "ui/kit/section.h"

#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/modern_button.h"

namespace ostrafen {

QVBoxLayout* stack_layout(QWidget* parent)
{
    // The parent needs a QVBoxLayout or no layout at all, since Qt does not install a second
    // layout on a widget.
    if (auto* existing = qobject_cast<QVBoxLayout*>(parent->layout()))
        return existing;
    auto* l = new QVBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

Section make_section(QWidget* parent, const QString& title, const QString& icon, const QColor& accent,
                     int pady_bottom)
{
    QVBoxLayout* stack = stack_layout(parent);
    Section s;

    s.outer = color_frame(parent, C::bg1);
    auto* outer_layout = new QVBoxLayout(s.outer);
    outer_layout->setContentsMargins(0, 0, 0, 0);
    outer_layout->setSpacing(0);

    QFrame* bar = decoration_frame(s.outer, accent);
    bar->setFixedHeight(2);
    outer_layout->addWidget(bar);

    s.card = new RingFrame(s.outer, C::bg2, C::border);
    outer_layout->addWidget(s.card);
    auto* card_layout = new QVBoxLayout(s.card);
    card_layout->setContentsMargins(0, 0, 0, 0); // the ring frame keeps its own 1 px
    card_layout->setSpacing(0);

    s.header = color_frame(s.card, C::bg3);
    card_layout->addWidget(s.header);
    auto* header_layout = new QHBoxLayout(s.header);
    header_layout->setContentsMargins(0, 0, 0, 0);
    header_layout->setSpacing(0);
    header_layout->addSpacing(12);
    QFrame* marker = decoration_frame(s.header, accent);
    // With the 8 px margins around it, the 20 px marker keeps the header at least 36 px high.
    marker->setFixedSize(3, 20);
    // 8 px above and below the marker, however tall the title is.
    auto* marker_box = new QVBoxLayout;
    marker_box->setContentsMargins(0, 8, 0, 8);
    marker_box->addWidget(marker, 0, Qt::AlignVCenter);
    header_layout->addLayout(marker_box);
    s.title = make_label(s.header, icon_text(title, icon), ui_font(11, true), accent, C::bg3, 8, 10);
    header_layout->addWidget(s.title, 0, Qt::AlignVCenter);
    header_layout->addStretch(1);

    s.body = color_frame(s.card, C::bg2);
    card_layout->addWidget(s.body);
    auto* body_layout = new QVBoxLayout(s.body);
    body_layout->setContentsMargins(16, 14, 16, 14);
    body_layout->setSpacing(0);

    stack->addWidget(s.outer);
    // The gap is an item of its own because stack_layout sets the spacing to 0; zero or less adds
    // none.
    if (pady_bottom > 0)
        stack->addSpacing(pady_bottom);
    return s;
}

} // namespace ostrafen
