#pragma once
// The look of the panel's drop-down lists: a dark flat field with a cyan
// arrow, and no selection highlight in the read-only field.

#include <QString>

class QComboBox;
class QStyle;

namespace ostrafen {

// The style sheet of the drop-down field (the list that opens keeps the
// toolkit's colours).
QString combo_style_sheet();

// The flat widget style the field is drawn with; made once, owned by the
// application.
QStyle* combo_base_style();

// Gives `combo` the drop-down look.
void apply_combo_style(QComboBox* combo);

} // namespace ostrafen
