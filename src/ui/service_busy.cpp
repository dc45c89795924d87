#include "ui/service_busy.h"

#include "engine/collaborators.h"
#include "ui/card_texts.h"
#include "ui/modern_button.h"
#include "ui/service_card.h"
#include "ui/status_card.h"
#include "ui/status_led.h"

namespace ostrafen {

ServiceBusy::ServiceBusy(StatusCard* status, ServiceCard* service)
    : _status(status)
    , _service(service)
{
}

ModernButton* ServiceBusy::button() const
{
    switch (_islem) {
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

void ServiceBusy::end()
{
    if (ModernButton* b = button())
        b->setEnabled(true);
    if (_islem == Islem::kaldirma)
        _status->_remove_btn->set_text(texts::KALDIR, texts::KALDIR_IKON);
    _islem = Islem::yok;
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
        _status->_led->set_status(ServiceState::STARTING);
        break;
    case Islem::durdurma:
        b->set_text(texts::DURDURULUYOR_BTN);
        _status->_led->set_status(ServiceState::STOPPING);
        break;
    case Islem::kaldirma:
        b->set_text(texts::KALDIRILIYOR);
        _status->_led->set_status(ServiceState::STOPPING);
        break;
    case Islem::yok:
        break;
    }
}

} // namespace ostrafen
