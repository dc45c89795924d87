/*
 * Turns a style name into colours and gives them to the KitButton base as a normal and a hover
 * look, and runs the stored command on each click. The constructor goes through set_text and
 * set_style, so a later change of text or style takes the same path as the first one.
 */
#include "ui/kit/modern_button.h"

#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

#include <QLabel>

namespace ostrafen {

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
    // at() throws if the key is absent, so the table has to keep its ghost row.
    return it != STYLES.end() ? it->second : STYLES.at(QStringLiteral("ghost"));
}

QString icon_text(const QString& text, const QString& icon)
{
    return icon.isEmpty() ? text : icon + QStringLiteral("  ") + text;
}

ModernButton::ModernButton(QWidget* parent, const QString& text, Command command, const QString& style,
                           const QString& icon)
    : KitButton(parent, ui_font(10, true), 18, 10, 1)
    , _command(std::move(command))
{
    // Natural height always; the caller decides whether it stretches across.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label()->setAlignment(Qt::AlignCenter);
    // Inside the ring, clear of the text's padding.
    set_focus_ring_inset(3);
    set_text(text, icon);
    set_style(style);
    // The command is optional, and calling an empty std::function throws, hence the test on each
    // click.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_command)
            _command();
    });
}

void ModernButton::set_text(const QString& text, const QString& icon)
{
    set_label(icon_text(text, icon), text);
}

void ModernButton::set_style(const QString& style)
{
    _s = style_row(style);
    // The looks are given as ring, background, text, while Style lists bg, fg, border. Both share
    // fg, so hovering leaves the text colour alone.
    set_looks({_s.border, _s.bg, _s.fg}, {_s.hover_border, _s.hover_bg, _s.fg});
}

} // namespace ostrafen
