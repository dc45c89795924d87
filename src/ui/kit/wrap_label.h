#pragma once
// A label whose text wraps at a fixed width in pixels, however wide the
// label itself is laid out: the label may stretch across its cell while its
// lines stay at most `wrap` px long, left-justified and vertically centred.
// On a narrower label the lines wrap at the width that is there.

#include <QLabel>

namespace ostrafen {

class WrapLabel : public QLabel {
    Q_OBJECT
public:
    WrapLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& fg, const QColor& bg,
              int wrap, int pad_x = 0, int pad_y = 0);

    int wrap_length() const { return _wrap; }
    // The width the lines are broken at when the label is `width` px wide.
    int line_width(int width) const;
    // Where the text lands at the label's current size.
    QRect text_rect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize _text_size(int line_width) const;

    int _wrap;
};

} // namespace ostrafen
