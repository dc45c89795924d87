#include "ui/service_card.h"

#include "ui/card_texts.h"
#include "ui/mode_row.h"
#include "ui/modern_button.h"
#include "ui/palette.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ostrafen {

ServiceCard::ServiceCard(const Section& s, Commands commands)
    : QFrame(s.body)
    , section(s)
    , _mode_picked(std::move(commands.mode_picked))
{
    set_bg(this, C::bg2);
    s.body->layout()->addWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const ModeRow m = build_mode_row(this, layout, KALICI_MODLAR, texts::KALICI_YUKLE, texts::KALICI_YUKLE_IKON,
                                     QStringLiteral("success"), std::move(commands.toggle));
    _kalici_combo = m.combo;
    _kalici_desc_lbl = m.desc;
    _kalici_btn = m.button;
    // `activated` comes from the user only; setCurrentIndex does not raise it.
    connect(_kalici_combo, &QComboBox::activated, this, [this] { _on_user_pick(); });
}

int ServiceCard::selected_index() const
{
    return qBound(0, _kalici_combo->currentIndex(), int(KALICI_MODLAR.size()) - 1);
}

const ModKaydi& ServiceCard::selected_mode() const
{
    return KALICI_MODLAR.at(selected_index());
}

void ServiceCard::set_selected_index(int index)
{
    if (index >= 0 && index < KALICI_MODLAR.size())
        _kalici_combo->setCurrentIndex(index);
}

void ServiceCard::_kalici_desc_update()
{
    const ModKaydi& mod = selected_mode();
    _kalici_desc_lbl->setText(mod.dns_gerekli ? mod.aciklama + texts::MANUEL_DNS_NOTU : mod.aciklama);
}

void ServiceCard::render_button(bool running)
{
    if (running) {
        _kalici_btn->set_text(texts::KALICI_DURDUR, texts::KALICI_DURDUR_IKON);
        _kalici_btn->set_style(QStringLiteral("danger"));
    } else {
        _kalici_btn->set_text(texts::KALICI_YUKLE, texts::KALICI_YUKLE_IKON);
        _kalici_btn->set_style(QStringLiteral("success"));
    }
}

void ServiceCard::_on_user_pick()
{
    // A non-editable drop-down shows no text selection, so there is no
    // highlight in the field to clear.
    _kalici_desc_update();
    if (_mode_picked)
        _mode_picked();
}

} // namespace ostrafen
