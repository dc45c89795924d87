/*
 * Styles a combo box in two layers: the Fusion widget style as a base, and a style sheet on top
 * that takes its colours from the palette.
 */
#include "ui/combo_style.h"

#include "ui/palette.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleFactory>

namespace ostrafen {

// The side borders of the arrow have the button's background colour and disappear into it, leaving
// a cyan triangle 8 px wide and 5 px high. The selection colours repeat the field's own, so no
// highlight shows.
QString combo_style_sheet()
{
    using C::css;
    // The arrow is a triangle drawn by borders, so its colour comes from the
    // palette instead of an image file.
    return QStringLiteral(
               "QComboBox { background-color: %1; color: %2; border: 1px solid %3; padding: 4px;"
               " selection-background-color: %1; selection-color: %2; }"
               "QComboBox:!editable, QComboBox:!editable:on { background-color: %1; color: %2; }"
               "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right;"
               " width: 18px; background-color: %4; border-left: 1px solid %3; }"
               "QComboBox::down-arrow { width: 0px; height: 0px; border-left: 4px solid %4;"
               " border-right: 4px solid %4; border-top: 5px solid %5; border-bottom: 0px; }")
        .arg(css(C::bg0), css(C::txt_hi), css(C::border2), css(C::bg3), css(C::cyan));
}

QStyle* combo_base_style()
{
    // QWidget::setStyle() takes no ownership, so one shared style is parented to the application
    // and outlives single combo boxes.
    static QStyle* style = [] {
        QStyle* s = QStyleFactory::create(QStringLiteral("Fusion"));
        if (s && qApp)
            s->setParent(qApp);
        return s;
    }();
    return style;
}

void apply_combo_style(QComboBox* combo)
{
    // Without Fusion the combo keeps its current style and gets just the sheet.
    if (QStyle* s = combo_base_style())
        combo->setStyle(s);
    combo->setStyleSheet(combo_style_sheet());
}

} // namespace ostrafen
