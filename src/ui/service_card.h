#pragma once
// The permanent-service card "Kalıcı Servis": the permanent-mode drop-down,
// the chosen mode's description and the install-or-stop toggle.

#include "engine/modes.h"
#include "ui/wrap_label.h"
#include "ui/section.h"

#include <QFrame>

#include <functional>

class QComboBox;
class QLabel;

namespace ostrafen {

class ModernButton;

class ServiceCard : public QFrame {
    Q_OBJECT
public:
    struct Commands {
        std::function<void()> toggle;      // the toggle's command
        std::function<void()> mode_picked; // after the user picked a mode
    };

    // Fills the body of `section`. Entry 0 is selected.
    ServiceCard(const Section& section, Commands commands);

    // The selected index of `_kalici_combo` (0..6) and its record.
    int selected_index() const;
    const ModKaydi& selected_mode() const;
    // Selects an entry from the program: raises no user-pick event and
    // leaves the description as it is (call _kalici_desc_update after).
    // An index outside the catalogue is ignored.
    void set_selected_index(int index);

    // The selected mode's aciklama, with the manual DNS note when the mode
    // needs it.
    void _kalici_desc_update();

    // The toggle as the service state wants it: stop while running,
    // install otherwise.
    void render_button(bool running);

    Section section;
    QComboBox* _kalici_combo = nullptr;
    WrapLabel* _kalici_desc_lbl = nullptr;
    ModernButton* _kalici_btn = nullptr;

private:
    void _on_user_pick();

    std::function<void()> _mode_picked;
};

} // namespace ostrafen
