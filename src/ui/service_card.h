#pragma once
// The permanent-service card "Kalıcı Servis": a mode card over the permanent
// catalogue, under the names the window and its tests use.

#include "ui/mode_card.h"

namespace ostrafen {

class ServiceCard : public CatalogueCard {
public:
    ServiceCard(const Section& s, Commands commands)
        : CatalogueCard(s, kalici_catalogue(), std::move(commands))
    {
    }

    void _kalici_desc_update() { desc_update(); }

    QComboBox* const _kalici_combo = combo;
    WrapLabel* const _kalici_desc_lbl = desc_lbl;
    ModernButton* const _kalici_btn = button;
};

} // namespace ostrafen
