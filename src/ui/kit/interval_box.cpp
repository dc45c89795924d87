/*
 * Keeps the interval as text in the spin box's line edit, with no number stored beside it. Text is
 * turned into an interval by aralik_coz whenever one is needed, and kullanilan prints it back for
 * validation, fix-up and commit alike. Typed edits are reported from the line edit's textChanged,
 * while commit, set_metin and the arrows go through _write, which mutes that path and emits
 * written itself.
 */
#include "ui/kit/interval_box.h"

#include "engine/antifailover.h"
#include "ui/kit/combo_style.h"
#include "ui/kit/fonts.h"
#include "ui/kit/palette.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

namespace ostrafen {

namespace {

// Used by both the style sheet and the fixed width, so the button column and the room kept for it
// stay equal.
constexpr int ARROW_WIDTH = 14;

// The chained arg calls fill the lowest numbers still open: the first takes %1 to %5, the next %6,
// the last %7, so their order matters.
QString box_style_sheet()
{
    using C::css;
    // The arrows are triangles drawn by borders, so their colour comes from
    // the palette rather than an image file.
    return QStringLiteral(
               "QAbstractSpinBox { background-color: %1; color: %2; border: 1px solid %3;"
               " padding: 1px 2px; }"
               "QAbstractSpinBox:focus { border: 1px solid %7; }"
               "QAbstractSpinBox::up-button { subcontrol-origin: padding; subcontrol-position: top right;"
               " width: %6px; background-color: %4; border: none; }"
               "QAbstractSpinBox::down-button { subcontrol-origin: padding; subcontrol-position: bottom right;"
               " width: %6px; background-color: %4; border: none; }"
               "QAbstractSpinBox::up-arrow { width: 0px; height: 0px; border-left: 3px solid %4;"
               " border-right: 3px solid %4; border-bottom: 4px solid %5; border-top: 0px; }"
               "QAbstractSpinBox::down-arrow { width: 0px; height: 0px; border-left: 3px solid %4;"
               " border-right: 3px solid %4; border-top: 4px solid %5; border-bottom: 0px; }")
        .arg(css(C::bg3), css(C::txt_hi), css(C::border), css(C::bg4), css(C::txt_hi))
        .arg(ARROW_WIDTH)
        .arg(css(C::cyan));
}

} // namespace

IntervalBox::IntervalBox(QWidget* parent, const QString& initial)
    : QAbstractSpinBox(parent)
{
    if (QStyle* s = combo_base_style())
        setStyle(s);
    setStyleSheet(box_style_sheet());
    setFrame(false);
    setFont(ui_font(10));
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Set before the connection below exists, so the initial text raises no report.
    lineEdit()->setText(initial);
    // Six characters of text, the arrow column, the ring and the padding.
    const QFontMetrics fm(font());
    // At 6 px a digit this is 6 * 6 + 14 + 2 + 4 + 2 = 58 px. The font must be set earlier, as its
    // metrics are measured here.
    setFixedWidth(WIDTH_CHARS * fm.horizontalAdvance(QLatin1Char('0')) + ARROW_WIDTH + 2 + 4 + 2);

    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!_writing)
            Q_EMIT written(text);
    });
    connect(this, &QAbstractSpinBox::editingFinished, this, &IntervalBox::commit);
}

QString IntervalBox::kullanilan(const QString& text)
{
    return QString::number(aralik_coz(text));
}

void IntervalBox::commit()
{
    // Compared first because _write reports even an equal text.
    const QString in_use = kullanilan(metin());
    if (in_use != metin())
        _write(in_use);
}

QValidator::State IntervalBox::validate(QString& input, int&) const
{
    for (const QChar c : input) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QValidator::Invalid;
    }
    // Empty text passes the loop but never equals a printed number, so it is Intermediate and the
    // field can be cleared while typing. So is "05", as the printed form has no leading zero.
    return kullanilan(input) == input ? QValidator::Acceptable : QValidator::Intermediate;
}

void IntervalBox::fixup(QString& input) const
{
    input = kullanilan(input);
}

QString IntervalBox::metin() const
{
    return lineEdit()->text();
}

void IntervalBox::set_metin(const QString& text)
{
    // The text goes in as given, not turned into the interval in use.
    _write(text);
}

QString IntervalBox::adim_sonucu(const QString& text, int steps)
{
    // Clamping before the step takes "500" to 120 and then down to 119; clamping only afterwards
    // would turn 499 into 120. The second clamp holds the result in range: "118" plus 10 gives
    // 128, then 120.
    const std::int64_t from = std::clamp<std::int64_t>(aralik_coz(text), ARROW_MIN, ARROW_MAX);
    return QString::number(std::clamp<std::int64_t>(from + steps, ARROW_MIN, ARROW_MAX));
}

void IntervalBox::stepBy(int steps)
{
    _write(adim_sonucu(metin(), steps));
}

QAbstractSpinBox::StepEnabled IntervalBox::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

void IntervalBox::_write(const QString& text)
{
    // One report per write, including a write of the same text, which
    // raises no textChanged of its own.
    _writing = true;
    lineEdit()->setText(text);
    // Lowered before the signal, so a slot that edits the box again has that edit reported too.
    _writing = false;
    Q_EMIT written(text);
}

} // namespace ostrafen
