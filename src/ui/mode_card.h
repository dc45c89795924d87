#pragma once
// A mode card (CatalogueCard): the "Mod:" row with the drop-down of one
// mode catalogue, the chosen mode's description and one toggle button. The
// permanent-service card and the one-shot card are this card with different
// data; the names the window and its tests know each of them by stay on the
// two thin subclasses (service_card.h, oneshot_card.h).

#include "engine/modes.h"
#include "ui/kit/section.h"
#include "ui/kit/wrap_label.h"

#include <QFrame>
#include <QString>

#include <functional>

class QComboBox;

namespace ostrafen {

class ModernButton;

// What differs between the two cards.
struct ModeCatalogue {
    const QList<ModKaydi>* modlar = nullptr;
    // The toggle while idle and while running: text, icon, style.
    QString idle_text, idle_icon, idle_style;
    QString busy_text, busy_icon, busy_style;
    // Whether the description carries the manual DNS note for a mode that
    // needs it (only permanent records can).
    bool dns_note = false;
    // What a screen reader calls the toggle while idle and while running,
    // where its text alone does not say which; empty: its text.
    QString idle_name, busy_name;
};

// The permanent catalogue ("Servisi Yükle ve Başlat" / "Servisi Durdur") and
// the one-shot one ("Başlat" / "Çalışıyor — Durdur").
const ModeCatalogue& kalici_catalogue();
const ModeCatalogue& tek_catalogue();

class CatalogueCard : public QFrame {
    Q_OBJECT
public:
    struct Commands {
        std::function<void()> toggle;      // the toggle's command
        std::function<void()> mode_picked; // after the user picked a mode
    };

    // Fills the body of `section`. Entry 0 is selected.
    CatalogueCard(const Section& section, const ModeCatalogue& catalogue, Commands commands);

    // The selected index of the drop-down and its record.
    int selected_index() const;
    const ModKaydi& selected_mode() const;
    // Selects an entry from the program: raises no user-pick event and
    // leaves the description as it is (call desc_update after). An index
    // outside the catalogue is ignored.
    void set_selected_index(int index);

    // The selected mode's aciklama (with the DNS note where it applies).
    void desc_update();

    // The toggle as the engine wants it: stop while running, start otherwise.
    void render_button(bool running);

    const ModeCatalogue& catalogue() const { return _catalogue; }

    Section section;
    QComboBox* combo = nullptr;
    WrapLabel* desc_lbl = nullptr;
    ModernButton* button = nullptr;

private:
    void _on_user_pick();

    const ModeCatalogue& _catalogue;
    std::function<void()> _mode_picked;
};

} // namespace ostrafen
