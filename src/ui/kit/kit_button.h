#pragma once
// The base of every control of the panel that acts like a button: a Qt
// button underneath, so focus, keyboard and accessibility come from Qt, drawn
// in the panel's own look: an optional ring, a background and a padded label.
// It acts when the left mouse button goes down (the release does nothing),
// when Space or Enter is pressed while it holds the focus, and on an
// assistive "press" — never while disabled. The focus ring shows only while
// the focus came from the keyboard, so a window used with the mouse looks as
// it always did.

#include <QAbstractButton>
#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QLabel>

class QVBoxLayout;

namespace ostrafen {

class KitButton : public QAbstractButton {
    Q_OBJECT
public:
    // What the button shows in one state; an invalid colour draws nothing.
    struct Look {
        QColor ring;
        QColor bg;
        QColor fg;
    };

    // A label in `font` with `pad_x` x `pad_y` px of padding, inside a ring
    // `ring_width` px wide.
    KitButton(QWidget* parent, const QFont& font, int pad_x, int pad_y, int ring_width = 0);

    // `shown` is drawn (and is text()); `name` is what assistive technology
    // reads, the text without its icon — unless an accessible name is set.
    void set_label(const QString& shown, const QString& name);
    QString name() const { return _name; }

    // Shows `normal` at once, even under the pointer; `hover` shows from the
    // next time the pointer enters.
    void set_looks(const Look& normal, const Look& hover);
    const Look& look() const { return _hovered ? _hover : _normal; }
    bool hovered() const { return _hovered; }

    QAccessible::Role accessible_role() const { return _role; }
    void set_accessible_role(QAccessible::Role role) { _role = role; }

    // Keyboard focus is shown by a ring this far inside the edge.
    void set_focus_ring_inset(int px) { _focus_inset = px; }
    bool focus_ring_shown() const { return _focus_ring; }

    QLabel* label() const { return _label; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // Whether a press at `pos` acts; anywhere on the button by default.
    virtual bool acts_at(const QPoint& pos) const { return rect().contains(pos); }
    // The area the focus ring is drawn around.
    virtual QRect focus_area() const { return rect(); }

    QVBoxLayout* column() const { return _column; }

private:
    void _apply();

    QLabel* _label;
    QVBoxLayout* _column;
    int _ring_width;
    int _focus_inset = 0;
    QString _name;
    Look _normal;
    Look _hover;
    bool _hovered = false;
    bool _focus_ring = false;
    QAccessible::Role _role = QAccessible::Button;
};

} // namespace ostrafen
