#pragma once
// Small building blocks every card uses: solid frames, frames with a
// coloured ring, labels with padding, and one pointer binding shared by the
// widgets that are built from several layers.

#include "ui/kit/palette.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QMargins>

#include <functional>
#include <vector>

class QScrollBar;

namespace ostrafen {

// Paints `w` with a solid background.
void set_bg(QWidget* w, const QColor& bg);
// Text colour of a label (or any widget drawing with WindowText/Text).
void set_fg(QWidget* w, const QColor& fg);

// The colours of the panel's scroll bars. The handle stands out from its
// trough by at least 3:1, so a part of a view that is out of sight shows.
struct ScrollBarColors {
    QColor trough;
    QColor handle;
    QColor handle_active; // under the pointer or while dragged
};
inline constexpr ScrollBarColors SCROLL_BAR_COLORS{C::bg0, C::txt_mid, C::txt_hi};

// The panel's flat scroll bar (either direction) in SCROLL_BAR_COLORS: a
// slim rounded handle in a 12 px trough, no arrow buttons.
void style_scroll_bar(QScrollBar* bar);

// A frame with a solid background.
QFrame* color_frame(QWidget* parent, const QColor& bg);
// A colour bar, marker or line: it says nothing, so screen readers pass over it.
QFrame* decoration_frame(QWidget* parent, const QColor& color);

// A label: text, font, colours and inner padding (left/right, top/bottom).
QLabel* make_label(QWidget* parent, const QString& text, const QFont& font, const QColor& fg,
                   const QColor& bg, int pad_x = 0, int pad_y = 0);

// Tooltips in the panel's dark colours, for the whole application: the
// toolkit's default is a light box that stands out of the dark window.
void apply_tooltip_look();

// A frame drawn with a ring of `width` px around its content. An invalid
// background leaves the parent's background showing through. Content laid
// out inside it stays within the ring (contents margins = ring width).
class RingFrame : public QFrame {
    Q_OBJECT
public:
    RingFrame(QWidget* parent, const QColor& bg, const QColor& ring, int width = 1);

    void set_ring(const QColor& ring);
    QColor ring() const { return _ring; }
    QColor background() const { return _bg; }
    int ring_width() const { return _width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _bg;
    QColor _ring;
    int _width;
};

// Binds the same pointer handlers on every layer of a widget made of
// several: `on_enter` on each enter of a layer, `on_leave` once the pointer
// has left every layer, `on_press` once per left-button press whichever
// layer it hits (the press is consumed so it does not travel on to the
// parent layers). Other buttons do nothing.
class PointerBinding : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> on_enter;
        std::function<void()> on_leave;
        std::function<void()> on_press;
    };

    PointerBinding(QObject* owner, std::vector<QWidget*> layers, Handlers handlers);

    // True while at least one layer has the pointer.
    bool hovered() const { return _inside != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QWidget*> _layers;
    Handlers _h;
    unsigned _inside = 0; // one bit per layer under the pointer
};

} // namespace ostrafen
