#pragma once
// What a service procedure shows from the press until its final state
// arrives: the pressed button is not pressable and reads what is under way,
// the state label says what is happening, and the lamp blinks as for
// starting or stopping. State applications that
// come in meanwhile (the periodic query, the watchdog) leave that as it is.

#include <QString>

namespace ostrafen {

class ModernButton;
class StatusCard;
class ServiceCard;

class ServiceBusy {
public:
    enum class Islem { yok, yukleme, durdurma, kaldirma };

    ServiceBusy(StatusCard* status, ServiceCard* service);

    void begin(Islem islem);
    // The caller then applies the last known state, which renders the
    // button and the lamp afresh.
    void end(Islem islem);
    Islem islem() const { return _islem; }
    bool active() const { return _islem != Islem::yok; }
    // Shows the busy look again over a state just applied.
    void reapply();
    // The button the procedure was started with; null while idle.
    ModernButton* button() const;
    ModernButton* button_of(Islem islem) const;

private:
    StatusCard* _status;
    ServiceCard* _service;
    Islem _islem = Islem::yok;
};

} // namespace ostrafen
