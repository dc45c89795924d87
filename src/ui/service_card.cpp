/*
 * Adds an amber note to the catalogue card that compares the mode last given to
 * show_service_mode() with the one selected in the list. That call and each change of the
 * selection both end in _update_mode_note(), which alone decides whether the note shows.
 */
#include "ui/service_card.h"

#include "ui/card_texts.h"
#include "ui/kit/fonts.h"
#include "ui/mode_row.h"
#include "ui/kit/palette.h"
#include "ui/status_card.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace ostrafen {

ServiceCard::ServiceCard(const Section& s, Commands commands)
    : CatalogueCard(s, kalici_catalogue(), std::move(commands))
{
    // Under the description, shown only while it has something to say, so
    // the usual card keeps its height.
    _mode_note = new WrapLabel(this, QString(), ui_font(9, true), C::amber, C::bg2, ACIKLAMA_SARMA_PX, 0, 2);
    _mode_note->hide();
    // Relies on the base card using a QVBoxLayout that holds desc_lbl directly; otherwise
    // indexOf() gives -1 and the note would land at the top.
    auto* l = static_cast<QVBoxLayout*>(layout());
    l->insertWidget(l->indexOf(desc_lbl) + 1, _mode_note, 0, Qt::AlignLeft);
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { _update_mode_note(); });
}

void ServiceCard::show_service_mode(const CalisanMod& mod)
{
    _service_mode = mod;
    _update_mode_note();
}

void ServiceCard::_update_mode_note()
{
    const CalisanMod& m = _service_mode;
    // A mode of kind yok never differs; any kind other than katalog does, whatever its index. A
    // katalog mode with index 2 differs while 3 is selected, but not while 2 is.
    const bool differs = m.tur != CalisanMod::Tur::yok
        && !(m.tur == CalisanMod::Tur::katalog && m.index == selected_index());
    if (differs)
        _mode_note->setText(texts::SERVISTEKI_MOD_FARKLI.arg(calisan_mod_adi(m)));
    _mode_note->setVisible(differs);
}

} // namespace ostrafen
