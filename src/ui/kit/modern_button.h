#pragma once
// The flat push button of the panel: a 1 px ring around a padded, centred
// label, the ring and background following the pointer. A Qt button
// underneath (see KitButton): it acts when the left button goes down and
// takes Space and Enter while it holds the focus.

#include "ui/kit/kit_button.h"

#include <QColor>
#include <QString>

#include <functional>
#include <map>

namespace ostrafen {

class ModernButton : public KitButton {
    Q_OBJECT
public:
    struct Style {
        QColor bg;
        QColor fg;
        QColor border;
        QColor hover_bg;
        QColor hover_border;
    };
    using Command = std::function<void()>;

    // primary, success, danger, amber, purple, ghost.
    static const std::map<QString, Style> STYLES;
    // The row of `style`; a name the table lacks gives the ghost row.
    static const Style& style_row(const QString& style);

    ModernButton(QWidget* parent, const QString& text, Command command = {},
                 const QString& style = QStringLiteral("primary"), const QString& icon = QString());

    // "{icon}  {text}" with an icon, the text alone without one; the text
    // alone is the button's accessible name.
    void set_text(const QString& text, const QString& icon = QString());
    // Shows the new style's normal look at once, even under the pointer.
    void set_style(const QString& style);

    // What the button shows now, for callers that check its look.
    QColor ring_color() const { return look().ring; }
    QColor bg_color() const { return look().bg; }
    QColor fg_color() const { return look().fg; }

    const Style& current_style() const { return _s; }
    QColor normal_border() const { return _s.border; }
    QColor hover_border() const { return _s.hover_border; }
    bool has_command() const { return static_cast<bool>(_command); }

private:
    Style _s;
    Command _command;
};

// Label text of a button or tab: the icon, two spaces and the text.
QString icon_text(const QString& text, const QString& icon);

} // namespace ostrafen
