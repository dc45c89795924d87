/*
 * Lays out the title bar from left to right and keeps its dot blinking. The maker handle and the
 * link badge are separate buttons that run the same callback. The blinking hangs on a single-shot
 * timer which each step starts again, so the constructor takes the first step itself and the chain
 * then goes on for as long as the bar lives.
 */
#include "ui/title_bar.h"

#include "ui/accessibility.h"
#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/palette.h"
#include "ui/project.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ostrafen {

TitleDot::TitleDot(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(14, 14);
    setFocusPolicy(Qt::NoFocus);
}

void TitleDot::set_lit(bool lit)
{
    _lit = lit;
    update();
}

QColor TitleDot::fill() const
{
    return _lit ? C::cyan : C::cyan_dark;
}

void TitleDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Fills the corners that the circle leaves free with the bar's own background.
    p.fillRect(rect(), C::bg1);
    p.setBrush(fill());
    p.setPen(QPen(C::cyan_dim, 1.0));
    // The circle spans 2.5 to 11.5, centred at 7 in the 14 px widget; with half of the 1 px pen
    // outside, it reaches from 2 to 12.
    p.drawEllipse(QRectF(2.5, 2.5, 9, 9));
}

TitleBar::TitleBar(QWidget* parent, const QString& arch, std::function<void()> open_project)
    : QFrame(parent)
{
    set_bg(this, C::bg1);
    setFixedHeight(HEIGHT);
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(20, 0, 20, 0);
    bar->setSpacing(0);

    // Left group: dot, then name and version lines.
    _title_dot = new TitleDot(this);
    hide_from_readers(_title_dot);
    bar->addWidget(_title_dot, 0, Qt::AlignVCenter);
    bar->addSpacing(10);

    QFrame* title_box = color_frame(this, C::bg1);
    auto* title_col = new QVBoxLayout(title_box);
    title_col->setContentsMargins(0, 0, 0, 0);
    title_col->setSpacing(0);
    auto* row1 = new QHBoxLayout;
    row1->setSpacing(0);
    row1->addWidget(make_label(title_box, TITLE_NAME, ui_font(17, true), C::txt_hi, C::bg1), 0, Qt::AlignVCenter);
    row1->addWidget(make_label(title_box, TITLE_COUNTRY, ui_font(12), C::cyan, C::bg1), 0, Qt::AlignVCenter);
    row1->addStretch(1);
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(0);
    row2->addWidget(make_label(title_box, TITLE_VERSION, ui_font(8, true), C::txt_lo, C::bg1));
    row2->addWidget(make_label(title_box, TITLE_SEPARATOR, ui_font(8), C::txt_lo, C::bg1));
    _maker = new KitButton(title_box, ui_font(8, true), 0, 0);
    _maker->set_accessible_role(QAccessible::Link);
    _maker->set_label(MAKER_HANDLE, MAKER_HANDLE);
    _maker->set_looks({QColor(), C::bg1, C::cyan_dim}, {QColor(), C::bg1, C::cyan});
    // Copied, not moved, because the link badge below connects the same callback.
    connect(_maker, &QAbstractButton::clicked, this, open_project);
    row2->addWidget(_maker);
    row2->addStretch(1);
    title_col->addLayout(row1);
    title_col->addLayout(row2);
    bar->addWidget(title_box, 0, Qt::AlignVCenter);
    // Takes the spare width, which pushes the badges to the right edge.
    bar->addStretch(1);

    // Right group, read left to right: architecture badge, link badge.
    auto* arch_badge = new RingFrame(this, C::cyan_dark, C::cyan_dim);
    auto* al = new QHBoxLayout(arch_badge);
    al->setContentsMargins(0, 0, 0, 0);
    _arch_label = make_label(arch_badge, QStringLiteral("  ") + arch + QStringLiteral("  "), ui_font(8, true),
                             C::cyan, C::cyan_dark, 0, 4);
    // These texts take the bare `arch`, without the blanks that pad the visible label.
    explain(_arch_label, a11y::MIMARI.arg(arch), a11y::MIMARI_ACIKLAMA.arg(arch));
    al->addWidget(_arch_label);
    bar->addSpacing(10);
    bar->addWidget(arch_badge, 0, Qt::AlignVCenter);

    _link_badge = new KitButton(this, ui_font(8, true), 10, 4, 1);
    _link_badge->set_accessible_role(QAccessible::Link);
    _link_badge->set_label(LINK_BADGE_TEXT, LINK_BADGE_TEXT.trimmed());
    _link_badge->set_looks({C::border2, C::bg3, C::txt_mid}, {C::cyan_dim, C::bg3, C::cyan});
    _link_badge->set_focus_ring_inset(2);
    connect(_link_badge, &QAbstractButton::clicked, this, open_project);
    bar->addSpacing(10);
    bar->addWidget(_link_badge, 0, Qt::AlignVCenter);

    // Single shot, so a direct call of the step restarts the wait instead of starting a second
    // chain.
    _dot_timer.setSingleShot(true);
    _dot_timer.setInterval(DOT_BLINK_MS);
    connect(&_dot_timer, &QTimer::timeout, this, &TitleBar::_animate_title_dot);
    // The phase starts as lit and is flipped first, so the dot goes dark here and lights up 1200
    // ms later, a full cycle of 2400 ms.
    _animate_title_dot();
}

void TitleBar::_animate_title_dot()
{
    _title_dot_state = !_title_dot_state;
    // A failed step must not stop the blinking.
    try {
        _title_dot->set_lit(_title_dot_state);
    } catch (...) {
    }
    // Stands after the try block so that the next step is scheduled even when set_lit throws.
    _dot_timer.start();
}

} // namespace ostrafen
