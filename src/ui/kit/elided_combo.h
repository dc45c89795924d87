#pragma once
// A drop-down list whose closed field shows its current entry cut to the
// field's width with "…" at the end, instead of a text clipped mid-letter;
// the open list keeps the full entries.

#include <QComboBox>

namespace ostrafen {

class ElidedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ElidedComboBox(QWidget* parent = nullptr);

    // The text the closed field shows for its current entry.
    QString shown_text() const;
    QSize minimumSizeHint() const override;

    // The least width keeps this many characters before the "…".
    static constexpr int MIN_CHARS = 8;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the style draws the current entry's text.
    QRect text_rect() const;
};

} // namespace ostrafen
