#pragma once
// What a mode card (ui/mode_card.h) is built from: the row
// "Mod:" with the drop-down of a mode catalogue, the description label
// under it and the toggle button under that.

#include "engine/modes.h"

#include <QLabel>
#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QFont;
class QFrame;
class QVBoxLayout;
class QWidget;

namespace ostrafen {

class ModernButton;
class WrapLabel;

struct ModeRow {
    QFrame* row = nullptr;
    QLabel* mod_label = nullptr;
    QComboBox* combo = nullptr;
    WrapLabel* desc = nullptr;
    ModernButton* button = nullptr;
};

inline constexpr int MOD_ETIKETI_KARAKTER = 5;
inline constexpr int MOD_LISTESI_KARAKTER = 46;
inline constexpr int ACIKLAMA_SARMA_PX = 400;

// "{isim}  —  {aciklama}".
QString mode_entry_text(const ModKaydi& mod);

// Width of `chars` characters of `font` (the width of "0", as text-field
// widths are counted).
int char_width(const QFont& font, int chars);

// Fills `body` through `layout` with the row, the description (showing
// entry 0's aciklama) and the full-width button running `command`; entry 0
// is selected.
ModeRow build_mode_row(QWidget* body, QVBoxLayout* layout, const QList<ModKaydi>& modlar,
                       const QString& button_text, const QString& button_icon, const QString& button_style,
                       std::function<void()> command);

} // namespace ostrafen
