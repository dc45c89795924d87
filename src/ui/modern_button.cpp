/*
 * Draws a flat push button from three layers that share one colour set: the frame paints the 1 px
 * ring, and an inner frame and a label fill the area inside it. Pointer events on these layers
 * lead to the enter, leave and press handlers; enter and leave recolour the button through _paint,
 * while press runs the command. The button holds its own copy of the current Style, so set_style
 * can swap the colours later without rebuilding the widgets.
 */
#include "ui/modern_button.h"

#include "ui/fonts.h"
#include "ui/palette.h"

#include <QHBoxLayout>
#include <QPainter>

namespace ostrafen {

// Each row gives bg, fg, border, hover_bg and hover_border, in that order. The ghost row must
// stay, since style_row falls back on it and at() throws for a missing key.
const std::map<QString, ModernButton::Style> ModernButton::STYLES = {
    {QStringLiteral("primary"), {C::cyan_dark, C::cyan, C::cyan_dim, C::cyan_dark, C::cyan}},
    {QStringLiteral("success"), {C::green_dark, C::green, C::green_dim, C::green_dark, C::green}},
    {QStringLiteral("danger"), {C::red_dark, C::red, C::red_dim, C::red_dark, C::red}},
    {QStringLiteral("amber"), {C::amber_dark, C::amber, C::amber_dim, C::amber_dark, C::amber}},
    {QStringLiteral("purple"), {C::purple_dark, C::purple, C::purple_dim, C::purple_dark, C::purple}},
    {QStringLiteral("ghost"), {C::bg2, C::txt_mid, C::border, C::bg4, C::border2}},
};

const ModernButton::Style& ModernButton::style_row(const QString& style)
{
    const auto it = STYLES.find(style);
    return it != STYLES.end() ? it->second : STYLES.at(QStringLiteral("ghost"));
}

QString icon_text(const QString& text, const QString& icon)
{
    return icon.isEmpty() ? text : icon + QStringLiteral("  ") + text;
}

// The border and ring fields read _s while they are initialised, which works because the class
// declares _s before them.
ModernButton::ModernButton(QWidget* parent, const QString& text, Command command, const QString& style,
                           const QString& icon)
    : QFrame(parent)
    , _s(style_row(style))
    , _command(std::move(command))
    , _normal_border(_s.border)
    , _hover_border(_s.hover_border)
    , _ring(_s.border)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // This margin keeps _inner off the outermost pixel on each side, where paintEvent draws the
    // ring.
    setContentsMargins(1, 1, 1, 1);
    // Natural height always; the caller decides whether it stretches across.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    _inner = color_frame(this, _s.bg);
    _inner->setFocusPolicy(Qt::NoFocus);
    _inner->setCursor(Qt::PointingHandCursor);
    auto* outer_layout = new QHBoxLayout(this);
    outer_layout->setContentsMargins(0, 0, 0, 0);
    outer_layout->setSpacing(0);
    outer_layout->addWidget(_inner);

    _lbl = make_label(_inner, icon_text(text, icon), ui_font(10, true), _s.fg, _s.bg, 18, 10);
    _lbl->setAlignment(Qt::AlignCenter);
    _lbl->setFocusPolicy(Qt::NoFocus);
    _lbl->setCursor(Qt::PointingHandCursor);
    auto* inner_layout = new QHBoxLayout(_inner);
    inner_layout->setContentsMargins(0, 0, 0, 0);
    inner_layout->setSpacing(0);
    inner_layout->addWidget(_lbl);

    // The two inner layers are bound as well because they cover the frame up to its ring.
    new PointerBinding(this, {this, _inner, _lbl},
                       {[this] { _on_enter(); }, [this] { _on_leave(); }, [this] { _on_press(); }});
}

void ModernButton::set_text(const QString& text, const QString& icon)
{
    _lbl->setText(icon_text(text, icon));
}

void ModernButton::set_style(const QString& style)
{
    // The hover colours change here too, but show only from the next _on_enter.
    _s = style_row(style);
    _normal_border = _s.border;
    _hover_border = _s.hover_border;
    _paint(_s.border, _s.bg);
    set_fg(_lbl, _s.fg);
}

QString ModernButton::text() const
{
    return _lbl->text();
}

QColor ModernButton::bg_color() const
{
    return _inner->palette().color(QPalette::Window);
}

QColor ModernButton::fg_color() const
{
    return _lbl->palette().color(QPalette::WindowText);
}

void ModernButton::_on_enter()
{
    _paint(_hover_border, _s.hover_bg);
}

void ModernButton::_on_leave()
{
    _paint(_normal_border, _s.bg);
}

void ModernButton::_on_press()
{
    if (_command)
        _command();
}

void ModernButton::_paint(const QColor& ring, const QColor& bg)
{
    // The ring is drawn by this widget's own paintEvent, so a repaint is requested only when its
    // colour changes.
    if (_ring != ring) {
        _ring = ring;
        update();
    }
    set_bg(_inner, bg);
    set_bg(_lbl, bg);
}

void ModernButton::paintEvent(QPaintEvent*)
{
    // Only the ring: the outer layer otherwise shows the parent's background.
    QPainter p(this);
    const QRect r = rect();
    // Four strips 1 px thick: at 100 by 30 px the bottom one lies at y = 29 and the right one at x
    // = 99.
    p.fillRect(QRect(0, 0, r.width(), 1), _ring);
    p.fillRect(QRect(0, r.height() - 1, r.width(), 1), _ring);
    p.fillRect(QRect(0, 0, 1, r.height()), _ring);
    p.fillRect(QRect(r.width() - 1, 0, 1, r.height()), _ring);
}

} // namespace ostrafen
