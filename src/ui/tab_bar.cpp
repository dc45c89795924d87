#include "ui/tab_bar.h"

#include "ui/fonts.h"
#include "ui/frames.h"
#include "ui/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ostrafen {

QString tab_label_text(const QString& name, const QString& icon)
{
    return QStringLiteral("   ") + icon + QStringLiteral("  ") + name + QStringLiteral("   ");
}

TabBar::TabBar(QWidget* parent, PressFn on_press)
    : QFrame(parent)
    , _on_press(std::move(on_press))
{
    set_bg(this, C::bg1);
    setFixedHeight(48);
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    _row->addStretch(1);
}

void TabBar::add_tab(const QString& name, const QString& icon)
{
    QFrame* container = color_frame(this, C::bg1);
    auto* col = new QVBoxLayout(container);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    QLabel* label = make_label(container, tab_label_text(name, icon), ui_font(10, true), C::txt_lo, C::bg1, 0, 10);
    label->setCursor(Qt::PointingHandCursor);
    col->addWidget(label);
    QFrame* strip = color_frame(container, C::bg1);
    strip->setFixedHeight(3);
    // A press on the strip would otherwise travel on to the container.
    strip->setAttribute(Qt::WA_NoMousePropagation);
    col->addWidget(strip);

    _row->insertWidget(_row->count() - 1, container, 0, Qt::AlignVCenter);
    _tab_btns[name] = label;
    _tab_indicators[name] = strip;
    _tab_containers[name] = container;

    new PointerBinding(this, {container, label}, {{}, {}, [this, name] { _on_press(name); }});
}

void TabBar::show_selected(const QString& name)
{
    for (const auto& [tab, label] : _tab_btns) {
        const bool on = tab == name;
        set_fg(label, on ? C::cyan : C::txt_lo);
        set_bg(_tab_indicators.at(tab), on ? C::cyan : C::bg1);
    }
}

} // namespace ostrafen
