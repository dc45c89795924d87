/*
 * Builds a warning strip whose visibility follows the latest engine check: hidden when
 * constructed, shown by a failing check, hidden again by a passing one. The constructor makes the
 * labels and the button once; after that show_result only rewrites the label texts and set_busy
 * touches only the button. The text getters read straight from the labels, and the text given to
 * screen readers is put together from those getters, so it cannot drift from what is drawn.
 */
#include "ui/engine_notice.h"

#include "ui/accessibility.h"
#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ostrafen {

namespace {

// Starts empty; show_result fills it. Plain text keeps a folder name with markup characters from
// being drawn as rich text.
QLabel* wrapped(QWidget* parent, const QFont& font, const QColor& fg)
{
    QLabel* l = make_label(parent, QString(), font, fg, C::amber_dark);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    // Long folder names break anywhere rather than widen the window.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

} // namespace

EngineNotice::EngineNotice(QWidget* parent, std::function<void()> choose)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    // In line with the panel's columns below it.
    outer->setContentsMargins(16, 12, 16, 0);
    outer->setSpacing(0);
    _frame = new RingFrame(this, C::amber_dark, C::amber_dim);
    outer->addWidget(_frame);

    auto* row = new QHBoxLayout(_frame);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    QLabel* icon = make_label(_frame, texts::MOTOR_UYARI_IKON, ui_font(16, true), C::amber, C::amber_dark);
    hide_from_readers(icon);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* lines = new QVBoxLayout();
    lines->setSpacing(3);
    _title = wrapped(_frame, ui_font(10, true), C::amber);
    _detail = wrapped(_frame, ui_font(9), C::txt_hi);
    _advice = wrapped(_frame, ui_font(9), C::txt_mid);
    lines->addWidget(_title);
    lines->addWidget(_detail);
    lines->addWidget(_advice);
    // The Ignored width policy drops the labels' own width wishes, so this stretch gives them what
    // the icon and button leave.
    row->addLayout(lines, 1);

    _sec_btn = new ModernButton(_frame, texts::MOTOR_KLASORU_SEC, std::move(choose), QStringLiteral("amber"));
    row->addWidget(_sec_btn, 0, Qt::AlignVCenter);

    // The lambda reads the labels each time it is called, so it needs no update when the texts
    // change. It captures this and must not be called after the notice is gone.
    describe(_frame, QAccessible::AlertMessage,
             [this] { return title_text() + QStringLiteral(". ") + detail_text() + QLatin1Char(' ') + advice_text(); },
             true);
    hide();
}

// A ready check returns before the labels are touched, so they keep their old texts while hidden.
// Otherwise the texts are set first, then the name change is announced on _frame, the widget that
// carries the description, and only then is the notice shown.
void EngineNotice::show_result(const MotorKontrolu& kontrol)
{
    if (kontrol.hazir()) {
        hide();
        return;
    }
    _title->setText(METIN_MOTOR_BULUNAMADI.arg(kontrol.klasor));
    _detail->setText(texts::MOTOR_EKSIKLER.arg(kontrol.eksikler()));
    _advice->setText(METIN_MOTOR_NE_YAPMALI);
    name_changed(_frame);
    show();
}

// Independent of show_result: it neither shows nor hides the notice, so the two can be called in
// either order.
void EngineNotice::set_busy(bool busy)
{
    _sec_btn->set_text(busy ? texts::MOTOR_ALINIYOR : texts::MOTOR_KLASORU_SEC);
    _sec_btn->setEnabled(!busy);
}

QString EngineNotice::title_text() const
{
    return _title->text();
}

QString EngineNotice::detail_text() const
{
    return _detail->text();
}

QString EngineNotice::advice_text() const
{
    return _advice->text();
}

} // namespace ostrafen
