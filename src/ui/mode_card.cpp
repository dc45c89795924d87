/*
 * Provides two mode catalogues and the card that shows one of them: a drop-down, a description and
 * a button that switches between an idle and a busy look. A user's pick refreshes the description
 * and then calls the owner's callback, while the running state comes from outside through
 * render_button().
 */
#include "ui/mode_card.h"

#include "ui/accessibility.h"
#include "ui/card_texts.h"
#include "ui/kit/frames.h"
#include "ui/mode_row.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace ostrafen {

const ModeCatalogue& kalici_catalogue()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid. The
    // values are matched by position and must follow the field order of ModeCatalogue.
    static const ModeCatalogue c{&KALICI_MODLAR,
                                 texts::KALICI_YUKLE,
                                 texts::KALICI_YUKLE_IKON,
                                 QStringLiteral("success"),
                                 texts::KALICI_DURDUR,
                                 texts::KALICI_DURDUR_IKON,
                                 QStringLiteral("danger"),
                                 true,
                                 {},
                                 {}};
    return c;
}

const ModeCatalogue& tek_catalogue()
{
    static const ModeCatalogue c{&TEK_SEFERLIK_MODLAR,
                                 texts::TEK_BASLAT,
                                 texts::TEK_BASLAT_IKON,
                                 QStringLiteral("primary"),
                                 texts::TEK_DURDUR,
                                 texts::TEK_DURDUR_IKON,
                                 QStringLiteral("danger"),
                                 false,
                                 a11y::TEK_BASLAT,
                                 a11y::TEK_DURDUR};
    return c;
}

CatalogueCard::CatalogueCard(const Section& s, const ModeCatalogue& catalogue, Commands commands)
    : QFrame(s.body)
    , section(s)
    , _catalogue(catalogue)
    , _mode_picked(std::move(commands.mode_picked))
{
    set_bg(this, C::bg2);
    // The section's body must already have a layout, as the result is used unchecked.
    s.body->layout()->addWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Only the toggle command is moved here; mode_picked was already moved out of `commands` in
    // the initialiser list.
    const ModeRow m = build_mode_row(this, layout, *catalogue.modlar, catalogue.idle_text, catalogue.idle_icon,
                                     catalogue.idle_style, std::move(commands.toggle));
    combo = m.combo;
    desc_lbl = m.desc;
    button = m.button;
    button->setAccessibleName(catalogue.idle_name);
    // `activated` comes from the user only; setCurrentIndex does not raise it.
    connect(combo, &QComboBox::activated, this, [this] { _on_user_pick(); });
}

int CatalogueCard::selected_index() const
{
    // A combo box without a current item reports -1, which becomes 0; with 5 modes the result
    // stays within 0 to 4. The catalogue must hold at least one mode for selected_mode() to have
    // something to return.
    return qBound(0, combo->currentIndex(), int(_catalogue.modlar->size()) - 1);
}

const ModKaydi& CatalogueCard::selected_mode() const
{
    return _catalogue.modlar->at(selected_index());
}

void CatalogueCard::set_selected_index(int index)
{
    // An index outside the catalogue is ignored and the selection stays. A valid one does not lead
    // to _on_user_pick(), so a caller that wants the description to follow calls desc_update().
    if (index >= 0 && index < _catalogue.modlar->size())
        combo->setCurrentIndex(index);
}

void CatalogueCard::desc_update()
{
    const ModKaydi& mod = selected_mode();
    desc_lbl->setText(_catalogue.dns_note && mod.dns_gerekli ? mod.aciklama + texts::MANUEL_DNS_NOTU
                                                              : mod.aciklama);
}

void CatalogueCard::render_button(bool running)
{
    const ModeCatalogue& c = _catalogue;
    button->set_text(running ? c.busy_text : c.idle_text, running ? c.busy_icon : c.idle_icon);
    button->set_style(running ? c.busy_style : c.idle_style);
    const QString& name = running ? c.busy_name : c.idle_name;
    // Rendering the same state again leaves the name alone, so name_changed() runs only on a real
    // change.
    if (button->accessibleName() != name) {
        button->setAccessibleName(name);
        name_changed(button);
    }
}

void CatalogueCard::_on_user_pick()
{
    // A non-editable drop-down shows no text selection, so there is no
    // highlight in the field to clear.
    desc_update();
    // The callback is optional, and it runs after the description has been updated to the new
    // mode.
    if (_mode_picked)
        _mode_picked();
}

} // namespace ostrafen
