#include "ui/kit/combo_style.h"

#include "ui/kit/palette.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace ostrafen {

QString combo_style_sheet()
{
    using C::css;
    // The arrow is a triangle drawn by borders, so its colour comes from the
    // palette instead of an image file.
    return QStringLiteral(
               "QComboBox { background-color: %1; color: %2; border: 1px solid %3; padding: 4px;"
               " selection-background-color: %1; selection-color: %2; combobox-popup: 0; }"
               "QComboBox:!editable, QComboBox:!editable:on { background-color: %1; color: %2; }"
               // Keyboard focus (the list takes none from a click).
               "QComboBox:focus { border: 1px solid %5; }"
               "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right;"
               " width: 18px; background-color: %4; border-left: 1px solid %3; }"
               "QComboBox::down-arrow { width: 0px; height: 0px; border-left: 4px solid %4;"
               " border-right: 4px solid %4; border-top: 5px solid %5; border-bottom: 0px; }"
               // The field's text colour reaches the open list's entries,
               // so the list is a plain list (not a menu in the toolkit's
               // light menu colours) with dark colours of its own throughout.
               "QComboBox QAbstractItemView { background-color: %6; color: %2; border: 1px solid %3;"
               " outline: 0px; selection-background-color: %7; selection-color: %2; }"
               "QComboBox QAbstractItemView::item { background-color: %6; color: %2; padding: 3px 6px; }"
               "QComboBox QAbstractItemView::item:selected { background-color: %7; color: %2; }")
        .arg(css(C::bg0), css(C::txt_hi), css(C::border2), css(C::bg3), css(C::cyan), css(C::bg2),
             css(C::cyan_dark));
}

QStyle* combo_base_style()
{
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
    if (QStyle* s = combo_base_style())
        combo->setStyle(s);
    combo->setStyleSheet(combo_style_sheet());
    // Reached by Tab; a click opens the list and leaves the focus where it was.
    combo->setFocusPolicy(Qt::TabFocus);
    // A plain list opens as wide as the field and would cut longer entries;
    // it takes the width of its longest entry instead.
    QAbstractItemView* list = combo->view();
    list->ensurePolished();
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, list->sizeHintForIndex(combo->model()->index(i, combo->modelColumn())).width());
    list->setMinimumWidth(widest + 2 * list->frameWidth());
}

} // namespace ostrafen
