/*
 * Builds a row of checkable tab buttons and hands presses to a callback. A click does not select
 * its tab: it only runs the callback with the tab's name, and the colours move when show_selected
 * is called. show_selected and set_compact both walk the map that add_tab fills, so a call reaches
 * only the tabs added before it.
 */
#include "ui/tab_bar.h"

#include "ui/accessibility.h"
#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace ostrafen {

QString tab_label_text(const QString& name, const QString& icon)
{
    return QStringLiteral("   ") + icon + QStringLiteral("  ") + name + QStringLiteral("   ");
}

TabButton::TabButton(QWidget* parent, const QString& name, const QString& icon)
    : KitButton(parent, ui_font(10, true), 0, PAD_Y)
{
    set_accessible_role(QAccessible::PageTab);
    setCheckable(true);
    set_label(tab_label_text(name, icon), name);
    // Keeps room below the label for the strip that paintEvent fills.
    column()->addSpacing(STRIP);
    set_focus_ring_inset(1);
    set_selected(false);
}

QColor TabButton::strip_color() const
{
    return isChecked() ? C::cyan : C::bg1;
}

void TabButton::set_selected(bool selected)
{
    setChecked(selected);
    // No hover look.
    const Look l{QColor(), C::bg1, selected ? C::cyan : C::txt_lo};
    set_looks(l, l);
}

void TabButton::paintEvent(QPaintEvent* event)
{
    KitButton::paintEvent(event);
    QPainter p(this);
    // Drawn after the base class so the strip lies on top; at a height of 40 it fills rows 37 to
    // 39.
    p.fillRect(QRect(0, height() - STRIP, width(), STRIP), strip_color());
}

bool TabButton::acts_at(const QPoint& pos) const
{
    return pos.y() < height() - STRIP && rect().contains(pos);
}

QRect TabButton::focus_area() const
{
    return rect().adjusted(0, 0, 0, -STRIP);
}

TabBar::TabBar(QWidget* parent, PressFn on_press)
    : QFrame(parent)
    , _on_press(std::move(on_press))
{
    set_bg(this, C::bg1);
    setFixedHeight(HEIGHT);
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    _row->addStretch(1);
    describe(this, QAccessible::PageTabList, [] { return a11y::SEKMELER; });
}

void TabBar::add_tab(const QString& name, const QString& icon)
{
    auto* tab = new TabButton(this, name, icon);
    // The stretch from the constructor must stay last to keep the tabs at the left: with two tabs
    // count() is 3, so the third goes in at index 2.
    _row->insertWidget(_row->count() - 1, tab, 0, Qt::AlignVCenter);
    // Names must be unique, as a repeated one would replace this entry while the earlier button
    // stayed in the row.
    _tab_btns[name] = tab;
    connect(tab, &QAbstractButton::clicked, this, [this, name] { _on_press(name); });
}

void TabBar::set_compact(bool compact)
{
    setFixedHeight(compact ? COMPACT_HEIGHT : HEIGHT);
    const int pad_y = compact ? TabButton::COMPACT_PAD_Y : TabButton::PAD_Y;
    for (const auto& [name, tab] : _tab_btns) {
        QLabel* l = tab->label();
        l->setContentsMargins(0, pad_y, 0, pad_y);
        l->setMinimumHeight(QFontMetrics(l->font()).height() + 2 * pad_y);
    }
}

void TabBar::show_selected(const QString& name)
{
    for (const auto& [tab, button] : _tab_btns)
        button->set_selected(tab == name);
}

} // namespace ostrafen
