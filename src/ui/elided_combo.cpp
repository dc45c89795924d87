#include "ui/elided_combo.h"

#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace ostrafen {

ElidedComboBox::ElidedComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // A cut entry is readable, so the field may be narrower than its longest
    // entry; the layout then need not squeeze anything else.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(MIN_CHARS);
}

QRect ElidedComboBox::text_rect() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style draws the label one pixel in from each side of the edit field.
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).adjusted(1, 0, -1, 0);
}

QString ElidedComboBox::shown_text() const
{
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, text_rect().width());
}

void ElidedComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    opt.currentText = shown_text();
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

} // namespace ostrafen
