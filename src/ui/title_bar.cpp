#include "ui/title_bar.h"

#include "ui/fonts.h"
#include "ui/frames.h"
#include "ui/palette.h"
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
    p.fillRect(rect(), C::bg1);
    p.setBrush(fill());
    p.setPen(QPen(C::cyan_dim, 1.0));
    p.drawEllipse(QRectF(2.5, 2.5, 9, 9));
}

TitleBar::TitleBar(QWidget* parent, const QString& arch, std::function<void()> open_project)
    : QFrame(parent)
{
    set_bg(this, C::bg1);
    setFixedHeight(70);
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(20, 0, 20, 0);
    bar->setSpacing(0);

    // Left group: dot, then name and version lines.
    _title_dot = new TitleDot(this);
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
    _maker = make_label(title_box, MAKER_HANDLE, ui_font(8, true), C::cyan_dim, C::bg1);
    _maker->setCursor(Qt::PointingHandCursor);
    row2->addWidget(_maker);
    row2->addStretch(1);
    title_col->addLayout(row1);
    title_col->addLayout(row2);
    bar->addWidget(title_box, 0, Qt::AlignVCenter);
    bar->addStretch(1);

    new PointerBinding(this, {_maker},
                       {[this] { set_fg(_maker, C::cyan); }, [this] { set_fg(_maker, C::cyan_dim); },
                        open_project});

    // Right group, read left to right: architecture badge, link badge.
    auto* arch_badge = new RingFrame(this, C::cyan_dark, C::cyan_dim);
    auto* al = new QHBoxLayout(arch_badge);
    al->setContentsMargins(0, 0, 0, 0);
    _arch_label = make_label(arch_badge, QStringLiteral("  ") + arch + QStringLiteral("  "), ui_font(8, true),
                             C::cyan, C::cyan_dark, 0, 4);
    al->addWidget(_arch_label);
    bar->addSpacing(10);
    bar->addWidget(arch_badge, 0, Qt::AlignVCenter);

    _link_badge = new RingFrame(this, C::bg3, C::border2);
    _link_badge->setCursor(Qt::PointingHandCursor);
    auto* ll = new QHBoxLayout(_link_badge);
    ll->setContentsMargins(0, 0, 0, 0);
    _link_label = make_label(_link_badge, LINK_BADGE_TEXT, ui_font(8, true), C::txt_mid, C::bg3, 10, 4);
    _link_label->setCursor(Qt::PointingHandCursor);
    ll->addWidget(_link_label);
    bar->addSpacing(10);
    bar->addWidget(_link_badge, 0, Qt::AlignVCenter);

    new PointerBinding(this, {_link_badge, _link_label},
                       {[this] {
                            _link_badge->set_ring(C::cyan_dim);
                            set_fg(_link_label, C::cyan);
                        },
                        [this] {
                            _link_badge->set_ring(C::border2);
                            set_fg(_link_label, C::txt_mid);
                        },
                        open_project});

    _dot_timer.setSingleShot(true);
    _dot_timer.setInterval(DOT_BLINK_MS);
    connect(&_dot_timer, &QTimer::timeout, this, &TitleBar::_animate_title_dot);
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
    _dot_timer.start();
}

} // namespace ostrafen
