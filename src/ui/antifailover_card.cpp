/*
 * Builds the card's widgets inside a given section and passes user input on through the three
 * callbacks in Commands. A button press changes nothing on the card by itself: the badge and the
 * interval box follow only when set_aktif() is called.
 */
#include "ui/antifailover_card.h"

#include "ui/accessibility.h"
#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/interval_box.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ostrafen {

AntifailoverCard::AntifailoverCard(const Section& section, Commands commands)
    : QFrame(section.body)
    , _commands(std::move(commands))
{
    setFrameShape(QFrame::NoFrame);
    set_bg(this, C::bg2);
    // The casts here and for the header are unchecked, so the section must arrive with a
    // QVBoxLayout on its body and a QHBoxLayout on its header.
    static_cast<QVBoxLayout*>(section.body->layout())->addWidget(this);

    // Starts with the same text and colour that set_aktif(false) gives, so no first call is
    // needed.
    _af_badge = make_label(section.header, AF_ROZET_KAPALI, ui_font(9, true), C::red, C::bg3, 14, 0);
    static_cast<QHBoxLayout*>(section.header->layout())->addWidget(_af_badge, 0, Qt::AlignVCenter);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    QFrame* interval_row = color_frame(this, C::bg2);
    auto* interval = new QHBoxLayout(interval_row);
    interval->setContentsMargins(0, 0, 0, 0);
    interval->setSpacing(0);
    _aralik_label = make_label(interval_row, AF_ARALIK_ETIKETI, ui_font(10), C::txt_mid, C::bg2);
    interval->addWidget(_aralik_label);
    interval->addSpacing(10);
    _aralik_var = new IntervalBox(interval_row, AF_ARALIK_BASLANGIC);
    interval->addWidget(_aralik_var);
    // Ties the label to the box, so that Qt can report it to assistive technology as the box's
    // label.
    _aralik_label->setBuddy(_aralik_var);
    interval->addStretch(1);
    rows->addWidget(interval_row);
    rows->addSpacing(8);
    // Watched only now: the initial "5" is not a write.
    connect(_aralik_var, &IntervalBox::written, this, [this] {
        // Calling an empty std::function throws, so a command the owner left out is skipped, here
        // and in both buttons.
        if (_commands.aralik_yazildi)
            _commands.aralik_yazildi();
    });

    QFrame* button_row = color_frame(this, C::bg2);
    auto* buttons = new QHBoxLayout(button_row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    _baslat_btn = new ModernButton(button_row, AF_BASLAT, [this] {
        if (_commands.baslat)
            _commands.baslat();
    }, QStringLiteral("purple"), AF_BASLAT_IKON);
    _durdur_btn = new ModernButton(button_row, AF_DURDUR, [this] {
        if (_commands.durdur)
            _commands.durdur();
    }, QStringLiteral("ghost"), AF_DURDUR_IKON);
    _baslat_btn->setAccessibleName(a11y::AF_BASLAT);
    _durdur_btn->setAccessibleName(a11y::AF_DURDUR);
    // Two columns of equal weight, 3 px of space on the inner side of each.
    buttons->addWidget(_baslat_btn, 1);
    // One fixed gap of 6 px stands for both inner margins; the equal stretch factors share out the
    // rest.
    buttons->addSpacing(3 + 3);
    buttons->addWidget(_durdur_btn, 1);
    rows->addWidget(button_row);
}

void AntifailoverCard::set_aktif(bool aktif)
{
    // Safe to repeat with the same value for the badge, as text and colour are set outright and
    // not toggled.
    _af_badge->setText(aktif ? AF_ROZET_AKTIF : AF_ROZET_KAPALI);
    set_fg(_af_badge, aktif ? C::green : C::red);
    // A running watchdog keeps the interval it was switched on with, so
    // the box shows that one and takes no other until it is switched off.
    if (aktif)
        _aralik_var->commit();
    // Comes after commit(), so the box settles its text before it is locked. Switching off only
    // unlocks it and leaves the text alone.
    _aralik_var->setEnabled(!aktif);
}

QString AntifailoverCard::aralik_text() const
{
    // No conversion to a number happens here; that is left to the caller.
    return _aralik_var->metin();
}

void AntifailoverCard::set_aralik_text(const QString& text)
{
    _aralik_var->set_metin(text);
}

} // namespace ostrafen
