/*
 * Puts the one-shot modes on a card and ties the drop-down, description and toggle button
 * together. A user's pick refreshes the description and then calls mode_picked, while
 * set_selected_index moves the drop-down alone and leaves the description to the caller. The
 * running state is not stored here; render_button gets it as an argument.
 */
#include "ui/oneshot_card.h"

#include "ui/card_texts.h"
#include "ui/mode_row.h"
#include "ui/modern_button.h"
#include "ui/palette.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ostrafen {

OneshotCard::OneshotCard(const Section& s, Commands commands)
    : QFrame(s.body)
    , section(s)
    , _mode_picked(std::move(commands.mode_picked))
{
    set_bg(this, C::bg2);
    s.body->layout()->addWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const ModeRow m = build_mode_row(this, layout, TEK_SEFERLIK_MODLAR, texts::TEK_BASLAT, texts::TEK_BASLAT_IKON,
                                     QStringLiteral("primary"), std::move(commands.toggle));
    _tek_combo = m.combo;
    _tek_desc_lbl = m.desc;
    _tek_toggle_btn = m.button;
    // `activated` comes from the user only; setCurrentIndex does not raise it.
    connect(_tek_combo, &QComboBox::activated, this, [this] { _on_user_pick(); });
}

int OneshotCard::selected_index() const
{
    // With nothing selected currentIndex is -1, which becomes 0 here; the range needs a catalogue
    // of at least one entry.
    return qBound(0, _tek_combo->currentIndex(), int(TEK_SEFERLIK_MODLAR.size()) - 1);
}

const ModKaydi& OneshotCard::selected_mode() const
{
    return TEK_SEFERLIK_MODLAR.at(selected_index());
}

void OneshotCard::set_selected_index(int index)
{
    // An index outside the list would make setCurrentIndex clear the selection, so it is dropped
    // first.
    if (index >= 0 && index < TEK_SEFERLIK_MODLAR.size())
        _tek_combo->setCurrentIndex(index);
}

void OneshotCard::_tek_desc_update()
{
    _tek_desc_lbl->setText(selected_mode().aciklama);
}

void OneshotCard::render_button(bool running)
{
    if (running) {
        _tek_toggle_btn->set_text(texts::TEK_DURDUR, texts::TEK_DURDUR_IKON);
        _tek_toggle_btn->set_style(QStringLiteral("danger"));
    } else {
        _tek_toggle_btn->set_text(texts::TEK_BASLAT, texts::TEK_BASLAT_IKON);
        _tek_toggle_btn->set_style(QStringLiteral("primary"));
    }
}

void OneshotCard::_on_user_pick()
{
    // A non-editable drop-down shows no text selection, so there is no
    // highlight in the field to clear.
    _tek_desc_update();
    // The description already shows the new mode when the callback runs; an empty callback is
    // skipped.
    if (_mode_picked)
        _mode_picked();
}

} // namespace ostrafen
