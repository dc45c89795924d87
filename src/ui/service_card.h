#pragma once
// The permanent-service card "Kalıcı Servis": a mode card over the permanent
// catalogue, under the names the window and its tests use, with a note under
// the description whenever the installed service holds another mode than the
// one selected in its list.

#include "engine/running_mode.h"
#include "ui/mode_card.h"

namespace ostrafen {

class ServiceCard : public CatalogueCard {
    Q_OBJECT
public:
    ServiceCard(const Section& s, Commands commands);

    void _kalici_desc_update() { desc_update(); }

    // The mode the installed service holds, as last read from the system;
    // the note follows it and every change of the selection.
    void show_service_mode(const CalisanMod& mod);
    const CalisanMod& service_mode() const { return _service_mode; }

    QComboBox* const _kalici_combo = combo;
    WrapLabel* const _kalici_desc_lbl = desc_lbl;
    ModernButton* const _kalici_btn = button;
    // "⚠ Servisteki mod farklı: …", hidden while list and service agree.
    WrapLabel* _mode_note = nullptr;

private:
    void _update_mode_note();

    CalisanMod _service_mode;
};

} // namespace ostrafen
