#pragma once
// The tab bar: tabs side by side from the left, each a label over a 3 px
// indicator strip. A left press on a tab's label (or Space / Enter while the
// tab holds the focus) asks for that tab; the strip itself does not react.

#include "ui/kit/kit_button.h"

#include <QFrame>

#include <functional>
#include <map>

class QHBoxLayout;

namespace ostrafen {

// One tab: "   {icon}  {name}   " over its strip, a page tab to assistive
// technology, selected (checked) while its page is shown.
class TabButton : public KitButton {
    Q_OBJECT
public:
    static constexpr int STRIP = 3;
    static constexpr int PAD_Y = 10;
    static constexpr int COMPACT_PAD_Y = 6;

    TabButton(QWidget* parent, const QString& name, const QString& icon);

    void set_selected(bool selected);
    QColor strip_color() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acts_at(const QPoint& pos) const override;
    QRect focus_area() const override;
    // Only the tab switch selects a tab.
    void nextCheckState() override {}
};

class TabBar : public QFrame {
    Q_OBJECT
public:
    using PressFn = std::function<void(const QString& name)>;

    TabBar(QWidget* parent, PressFn on_press);

    void add_tab(const QString& name, const QString& icon);
    // Selected tab: label and strip cyan; the others txt_lo on a bg1 strip.
    void show_selected(const QString& name);

    static constexpr int HEIGHT = 48;
    static constexpr int COMPACT_HEIGHT = 38;
    void set_compact(bool compact);

    std::map<QString, TabButton*> _tab_btns;

private:
    PressFn _on_press;
    QHBoxLayout* _row;
};

// "   {icon}  {name}   "
QString tab_label_text(const QString& name, const QString& icon);

} // namespace ostrafen
