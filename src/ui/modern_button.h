#pragma once
// The flat push button of the panel: a 1 px ring (the widget itself), an
// inner frame and a label, all three reacting alike to the pointer. It acts
// when the left button goes down, takes no focus and has no disabled look.

#include "ui/frames.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QString>

#include <functional>
#include <map>

namespace ostrafen {

class ModernButton : public QFrame {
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

    // "{icon}  {text}" with an icon, the text alone without one.
    void set_text(const QString& text, const QString& icon = QString());
    // Shows the new style's normal look at once, even under the pointer.
    void set_style(const QString& style);

    // What the button shows now, for callers that check its look.
    QString text() const;
    QColor ring_color() const { return _ring; }
    QColor bg_color() const;
    QColor fg_color() const;

    const Style& current_style() const { return _s; }
    QColor normal_border() const { return _normal_border; }
    QColor hover_border() const { return _hover_border; }
    bool has_command() const { return static_cast<bool>(_command); }
    QFrame* inner() const { return _inner; }
    QLabel* label() const { return _lbl; }

private:
    void _on_enter();
    void _on_leave();
    void _on_press();
    void _paint(const QColor& ring, const QColor& bg);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style _s;
    Command _command;
    QColor _normal_border;
    QColor _hover_border;
    QFrame* _inner;
    QLabel* _lbl;
    QColor _ring;
};

// Label text of a button or tab: the icon, two spaces and the text.
QString icon_text(const QString& text, const QString& icon);

} // namespace ostrafen
