#include "ui/kit/elided_combo.h"

#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace ostrafen {

ElidedComboBox::ElidedComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

QSize ElidedComboBox::minimumSizeHint() const
{
    // A cut entry stays readable, so the field may be narrower than its
    // longest entry, by all but MIN_CHARS characters of it; the layout then
    // need not squeeze anything else. The height stays the toolkit's.
    QSize least = QComboBox::minimumSizeHint();
    int longest = 0;
    for (int i = 0; i < count(); ++i)
        longest = std::max(longest, fontMetrics().horizontalAdvance(itemText(i)));
    const int kept = fontMetrics().horizontalAdvance(QLatin1Char('0')) * MIN_CHARS;
    if (longest > kept)
        least.setWidth(std::max(0, least.width() - (longest - kept)));
    return least;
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
