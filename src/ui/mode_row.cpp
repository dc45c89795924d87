/*
 * Builds the widgets of a mode card from top to bottom: a row with the label and drop-down, the
 * first mode's description, then the toggle button. build_mode_row hands them back as plain
 * pointers in a ModeRow and keeps no state, so later updates are up to the caller. The two small
 * functions supply the entry texts and the pixel widths it uses.
 */
#include "ui/mode_row.h"

#include "ui/card_texts.h"
#include "ui/kit/combo_style.h"
#include "ui/kit/elided_combo.h"
#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"
#include "ui/kit/wrap_label.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ostrafen {

namespace {

// What the drop-down adds around its text: 4 px padding on each side, the
// 18 px arrow area and the 1 px border on each side (see combo_style).
constexpr int COMBO_CHROME_PX = 2 * 4 + 18 + 2;
// Extra space above and below the drop-down's text.
constexpr int COMBO_IPADY = 3;

} // namespace

QString mode_entry_text(const ModKaydi& mod)
{
    // The two-argument form of arg fills both places in one pass, so a "%2" inside isim would not
    // be taken for a place marker.
    return texts::MOD_SECENEGI.arg(mod.isim, mod.aciklama);
}

int char_width(const QFont& font, int chars)
{
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('0')) * chars;
}

ModeRow build_mode_row(QWidget* body, QVBoxLayout* layout, const QList<ModKaydi>& modlar,
                       const QString& button_text, const QString& button_icon, const QString& button_style,
                       std::function<void()> command)
{
    ModeRow m;
    m.row = color_frame(body, C::bg2);
    auto* row = new QHBoxLayout(m.row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    const QFont label_font = ui_font(9, true);
    m.mod_label = make_label(m.row, texts::MOD_ETIKETI, label_font, C::txt_mid, C::bg2);
    m.mod_label->setFixedWidth(char_width(label_font, MOD_ETIKETI_KARAKTER));
    m.mod_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m.mod_label);
    row->addSpacing(6);

    const QFont combo_font = ui_font(9);
    m.combo = new ElidedComboBox(m.row);
    m.combo->setEditable(false);
    m.combo->setFont(combo_font);
    // Entries go in catalogue order, so a drop-down index is also the index of its record.
    for (const ModKaydi& mod : modlar)
        m.combo->addItem(mode_entry_text(mod));
    apply_combo_style(m.combo);
    m.combo->setCurrentIndex(0);
    // With a "0" 7 px wide this is 46 * 7 + 28 = 350 px.
    m.combo->setFixedWidth(char_width(combo_font, MOD_LISTESI_KARAKTER) + COMBO_CHROME_PX);
    // Font and style are set before this because the size hint depends on them.
    m.combo->setFixedHeight(m.combo->sizeHint().height() + 2 * COMBO_IPADY);
    m.mod_label->setBuddy(m.combo);
    row->addWidget(m.combo);
    row->addStretch(1);

    layout->addWidget(m.row);
    layout->addSpacing(6);

    // For an empty catalogue value(0) gives a default-built record, where at(0) would be out of
    // range.
    m.desc = new WrapLabel(body, modlar.value(0).aciklama, ui_font(9), C::txt_mid, C::bg2, ACIKLAMA_SARMA_PX);
    layout->addWidget(m.desc, 0, Qt::AlignLeft);
    layout->addSpacing(8);

    m.button = new ModernButton(body, button_text, std::move(command), button_style, button_icon);
    layout->addWidget(m.button);
    return m;
}

} // namespace ostrafen
