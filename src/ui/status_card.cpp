/*
 * Builds the status card and paints service states on it. show_status() and show_transition()
 * write the same label and lamp, so whichever ran last is what shows. show_mode() adds a line to
 * the top row and takes its height out of the spacer below, while show_unprotected() reveals a
 * further button with a gap of its own.
 */
#include "ui/status_card.h"

#include "engine/collaborators.h"
#include "ui/accessibility.h"
#include "ui/card_texts.h"
#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"
#include "ui/kit/status_led.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include <algorithm>
#include <QVBoxLayout>

namespace ostrafen {

// A state without an entry here is still shown, through the fallback in status_label().
const std::map<QString, StatusLabel> STATUS_LABELS = {
    {ServiceState::RUNNING, {texts::DURUM_CALISIYOR, C::green}},
    {ServiceState::STOPPED, {texts::DURUM_DURDURULDU, C::red}},
    {ServiceState::STARTING, {texts::DURUM_BASLATILIYOR, C::amber}},
    {ServiceState::STOPPING, {texts::DURUM_DURDURULUYOR, C::amber}},
    {ServiceState::NOT_INSTALLED, {texts::DURUM_KURULU_DEGIL, C::txt_lo}},
    {ServiceState::UNKNOWN, {texts::DURUM_BILINMIYOR, C::txt_lo}},
};

const StatusLabel& status_label(const QString& durum)
{
    // Static, because a reference to it is returned and has to stay valid after the call.
    static const StatusLabel tanimsiz{texts::DURUM_TANIMSIZ, C::txt_lo};
    const auto it = STATUS_LABELS.find(durum);
    return it != STATUS_LABELS.end() ? it->second : tanimsiz;
}

QString calisan_mod_adi(const CalisanMod& mod)
{
    // The index is checked before at(), which must not be given one out of range. simplified()
    // trims the name and folds runs of spaces into one. Every other case shares one general text.
    if (mod.tur == CalisanMod::Tur::katalog && mod.index >= 0 && mod.index < KALICI_MODLAR.size())
        return KALICI_MODLAR.at(mod.index).isim.simplified();
    return texts::BILINMEYEN_ARGUMANLAR;
}

StatusCard::StatusCard(const Section& s, Commands commands)
    : QFrame(s.body)
    , section(s)
{
    set_bg(this, C::bg2);
    // The section's body must already have a layout, since the card adds itself to it.
    s.body->layout()->addWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFrame* row = color_frame(this, C::bg2);
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    row_layout->setSpacing(0);

    _led = new StatusLED(row, 16);
    describe_lamp(_led);
    row_layout->addWidget(_led, 0, Qt::AlignVCenter);
    row_layout->addSpacing(12);

    QFrame* words = color_frame(row, C::bg2);
    auto* words_layout = new QVBoxLayout(words);
    words_layout->setContentsMargins(0, 0, 0, 0);
    words_layout->setSpacing(0);
    _status_lbl = make_label(words, texts::DURUM_KONTROL_EDILIYOR, ui_font(13, true), C::txt_hi, C::bg2);
    _service_detail = make_label(words, texts::DURUM_DETAY_YOK, ui_font(9), C::txt_lo, C::bg2);
    words_layout->addWidget(_status_lbl, 0, Qt::AlignLeft);
    words_layout->addWidget(_service_detail, 0, Qt::AlignLeft);
    _running_mode = make_label(words, QString(), ui_font(9), C::txt_mid, C::bg2);
    // Hidden from the start, so it takes no room when the row's height is measured further down.
    _running_mode->hide();
    words_layout->addWidget(_running_mode, 0, Qt::AlignLeft);
    row_layout->addWidget(words, 1, Qt::AlignVCenter);

    _refresh_btn = new ModernButton(row, texts::YENILE, std::move(commands.refresh), QStringLiteral("ghost"));
    // Its width stays while it reads "…" during a query.
    _refresh_btn->setFixedWidth(_refresh_btn->sizeHint().width());
    // Its glyph says nothing to a screen reader; the name stays while it reads "…".
    explain(_refresh_btn, a11y::YENILE, a11y::YENILE_ACIKLAMA);
    row_layout->addWidget(_refresh_btn, 0, Qt::AlignVCenter);

    layout->addWidget(row);
    _row = row;
    // The height without the mode line, which show_mode() later measures against. Anything added
    // to the row permanently has to be in place before this.
    _row_height = row->sizeHint().height();
    // 8 px under the row and 8 px above the button.
    _gap = new QSpacerItem(0, GAP);
    // The layout owns the spacer from here on; the member is kept only so that its size can be
    // changed.
    layout->addSpacerItem(_gap);
    _remove_btn = new ModernButton(this, texts::KALDIR, std::move(commands.remove), QStringLiteral("danger"),
                                   texts::KALDIR_IKON);
    layout->addWidget(_remove_btn);
    _korumasiz_btn = new ModernButton(this, texts::KORUMASIZ_SERVIS, std::move(commands.reinstall),
                                      QStringLiteral("amber"));
    _korumasiz_btn->hide();
    // Space above the line only while it shows: the card keeps its height.
    _korumasiz_gap = new QSpacerItem(0, 0);
    layout->addSpacerItem(_korumasiz_gap);
    layout->addWidget(_korumasiz_btn);
}

void StatusCard::show_status(const QString& durum, const QString& arch)
{
    // An unlisted state gets the fallback text and colour, while the lamp is given the state as it
    // came.
    const StatusLabel& l = status_label(durum);
    _status_lbl->setText(l.text);
    set_fg(_status_lbl, l.color);
    _led->set_status(durum);
    _service_detail->setText(texts::DURUM_DETAY.arg(arch));
}

void StatusCard::show_transition(const QString& text, const QString& lamp_state)
{
    _status_lbl->setText(text);
    // Amber whatever the lamp state is. The detail and mode lines are left as they were.
    set_fg(_status_lbl, C::amber);
    _led->set_status(lamp_state);
}

} // namespace ostrafen

namespace ostrafen {

void StatusCard::show_mode(const CalisanMod& mod, const QString& durum)
{
    const bool shown = mod.tur != CalisanMod::Tur::yok;
    if (shown) {
        // Only STOPPED picks the first pattern; every other state, a transition or an unknown one
        // included, reads as CALISAN_MOD.
        const QString& kalip = durum == ServiceState::STOPPED ? texts::KURULU_MOD : texts::CALISAN_MOD;
        _running_mode->setText(kalip.arg(calisan_mod_adi(mod)));
        // The arguments themselves, for the one who wants to see them.
        _running_mode->setToolTip(mod.argumanlar);
    }
    // Has to come before the measuring below, because a hidden label adds nothing to the row's
    // size hint.
    _running_mode->setVisible(shown);
    // The line takes what it adds to the row from the gap under it, so the
    // controls below stay where they are.
    // Measured afresh: the layouts' cached hints predate the change.
    _running_mode->parentWidget()->layout()->invalidate();
    _row->layout()->invalidate();
    // With a base height of 40, a row of 52 has grown by 12, so a gap of 16 shrinks to 4. If the
    // row grows by more than the gap, the gap stops at 0 and the rest makes the card taller.
    // Without the line the gap is whole again.
    const int grows = shown ? std::max(0, _row->sizeHint().height() - _row_height) : 0;
    _gap->changeSize(0, std::max(0, GAP - grows));
    // A layout does not notice changeSize() on a spacer by itself; without this the old gap would
    // stay.
    layout()->invalidate();
}

void StatusCard::show_unprotected(const QString& program)
{
    _korumasiz_btn->setToolTip(program);
    // An empty program name means there is nothing to report: the button hides and its gap closes
    // to 0.
    _korumasiz_btn->setVisible(!program.isEmpty());
    _korumasiz_gap->changeSize(0, program.isEmpty() ? 0 : 6);
    layout()->invalidate();
}

void StatusCard::set_refreshing(bool refreshing)
{
    // Disabled during a query, so a second one cannot be started from this button.
    _refresh_btn->setEnabled(!refreshing);
    _refresh_btn->set_text(refreshing ? texts::YENILENIYOR : texts::YENILE);
}

} // namespace ostrafen
