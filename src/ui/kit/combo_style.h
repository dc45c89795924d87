#pragma once
// The look of the panel's drop-down lists: a dark flat field with a cyan
// arrow, no selection highlight in the read-only field, and an open list in
// the same dark colours (light text on bg2, the chosen entry on cyan_dark).

#include <QString>

class QComboBox;
class QStyle;

namespace ostrafen {

// The style sheet of the drop-down field and of the list that opens from it.
QString combo_style_sheet();

// The flat widget style the field is drawn with; made once, owned by the
// application.
QStyle* combo_base_style();

// Gives `combo` the drop-down look; call it once its entries are in.
void apply_combo_style(QComboBox* combo);

} // namespace ostrafen
