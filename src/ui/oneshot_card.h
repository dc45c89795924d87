#pragma once
// The one-shot card "Tek Seferlik": a mode card over the one-shot catalogue,
// under the names the window and its tests use.

#include "ui/mode_card.h"

namespace ostrafen {

class OneshotCard : public CatalogueCard {
public:
    OneshotCard(const Section& s, Commands commands)
        : CatalogueCard(s, tek_catalogue(), std::move(commands))
    {
    }

    void _tek_desc_update() { desc_update(); }

    QComboBox* const _tek_combo = combo;
    WrapLabel* const _tek_desc_lbl = desc_lbl;
    ModernButton* const _tek_toggle_btn = button;
};

} // namespace ostrafen
