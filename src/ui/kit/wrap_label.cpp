/*
 * Measures and paints wrapped plain text itself instead of leaving it to QLabel. The size hints,
 * heightForWidth and paintEvent all take their line width from _wrap or line_width and their flags
 * from TEXT_FLAGS, so the measured lines match the painted ones.
 */
#include "ui/kit/wrap_label.h"

#include "ui/kit/frames.h"

#include <QPainter>

#include <algorithm>
#include <climits>

namespace ostrafen {

namespace {
constexpr int TEXT_FLAGS = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
} // namespace

WrapLabel::WrapLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& fg, const QColor& bg,
                     int wrap, int pad_x, int pad_y)
    : QLabel(text, parent)
    , _wrap(wrap)
{
    setFont(font);
    setTextFormat(Qt::PlainText);
    setContentsMargins(pad_x, pad_y, pad_x, pad_y);
    set_bg(this, bg);
    set_fg(this, fg);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrapLabel::line_width(int width) const
{
    const QMargins m = contentsMargins();
    // With wrap 300 and 10 px side padding, a 400 px label breaks at 300 and a 200 px label at
    // 180. The floor of 1 covers labels narrower than their padding.
    return std::max(1, std::min(_wrap, width - m.left() - m.right()));
}

QSize WrapLabel::_text_size(int line_width) const
{
    // The height is practically unlimited, so only the width shapes the result.
    return fontMetrics().boundingRect(QRect(0, 0, line_width, INT_MAX / 2), TEXT_FLAGS, text()).size();
}

QRect WrapLabel::text_rect() const
{
    const QRect c = contentsRect();
    const QSize s = _text_size(line_width(width()));
    return QRect(c.left(), c.top() + (c.height() - s.height()) / 2, s.width(), s.height());
}

QSize WrapLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const QSize s = _text_size(_wrap);
    return QSize(s.width() + m.left() + m.right(), s.height() + m.top() + m.bottom());
}

QSize WrapLabel::minimumSizeHint() const
{
    // Narrower than its lines it still shows everything, on more lines.
    const QMargins m = contentsMargins();
    return QSize(m.left() + m.right() + 1, heightForWidth(sizeHint().width()));
}

int WrapLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    return _text_size(line_width(width)).height() + m.top() + m.bottom();
}

void WrapLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QRect r = text_rect();
    // Uses the full line width rather than r.width(), so the text breaks exactly where it was
    // measured to.
    p.drawText(QRect(r.left(), r.top(), line_width(width()), r.height()), TEXT_FLAGS, text());
}

} // namespace ostrafen
