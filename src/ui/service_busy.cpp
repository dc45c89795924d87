/*
 * Lays a busy look over a button and the status display while a service procedure runs. begin()
 * stores the procedure and paints it through reapply(), which has to run again whenever a state
 * has been drawn over it. end() gives back only what its own procedure took. Both cards are held
 * by plain pointers and must outlive this object.
 */
#include "ui/service_busy.h"

#include "engine/collaborators.h"
#include "ui/card_texts.h"
#include "ui/kit/modern_button.h"
#include "ui/service_card.h"
#include "ui/status_card.h"
#include "ui/kit/status_led.h"

namespace ostrafen {

ServiceBusy::ServiceBusy(StatusCard* status, ServiceCard* service)
    : _status(status)
    , _service(service)
{
}

ModernButton* ServiceBusy::button() const
{
    return button_of(_islem);
}

ModernButton* ServiceBusy::button_of(Islem islem) const
{
    switch (islem) {
    case Islem::yukleme:
    case Islem::durdurma:
        return _service->_kalici_btn;
    case Islem::kaldirma:
        return _status->_remove_btn;
    case Islem::yok:
        break;
    }
    return nullptr;
}

void ServiceBusy::begin(Islem islem)
{
    _islem = islem;
    reapply();
}

void ServiceBusy::end(Islem islem)
{
    const bool current = islem == _islem;
    if (current)
        _islem = Islem::yok;
    // The end is posted after the job let the service lock go, so a newer
    // procedure may have begun meanwhile: it keeps its own look and button.
    ModernButton* b = button_of(islem);
    // If yukleme ends after durdurma began, both mean the same button, so it stays disabled. If
    // kaldirma began instead, the buttons differ and the old one is enabled again.
    if (!b || (!current && b == button()))
        return;
    b->setEnabled(true);
    // Only this button gets its text back here; the other one's is left to the state the caller
    // applies next.
    if (islem == Islem::kaldirma)
        _status->_remove_btn->set_text(texts::KALDIR, texts::KALDIR_IKON);
}

void ServiceBusy::reapply()
{
    ModernButton* b = button();
    if (!b)
        return;
    b->setEnabled(false);
    switch (_islem) {
    case Islem::yukleme:
        b->set_text(texts::YUKLENIYOR);
        _status->show_transition(texts::DURUM_KURULUYOR, ServiceState::STARTING);
        break;
    case Islem::durdurma:
        b->set_text(texts::DURDURULUYOR_BTN);
        _status->show_transition(texts::DURUM_DURDURULUYOR, ServiceState::STOPPING);
        break;
    case Islem::kaldirma:
        b->set_text(texts::KALDIRILIYOR);
        _status->show_transition(texts::DURUM_KALDIRILIYOR, ServiceState::STOPPING);
        break;
    case Islem::yok:
        break;
    }
}

} // namespace ostrafen
