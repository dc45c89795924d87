#pragma once
// The tab bar: tabs side by side from the left, each a label over a 3 px
// indicator strip. A left press on a tab's label (or its container) asks
// for that tab; the strip itself does not react.

#include <QFrame>

#include <functional>
#include <map>

class QHBoxLayout;
class QLabel;

namespace ostrafen {

class TabBar : public QFrame {
    Q_OBJECT
public:
    using PressFn = std::function<void(const QString& name)>;

    TabBar(QWidget* parent, PressFn on_press);

    void add_tab(const QString& name, const QString& icon);
    // Selected tab: label and strip cyan; the others txt_lo on a bg1 strip.
    void show_selected(const QString& name);

    std::map<QString, QLabel*> _tab_btns;
    std::map<QString, QFrame*> _tab_indicators;
    std::map<QString, QFrame*> _tab_containers;

private:
    PressFn _on_press;
    QHBoxLayout* _row;
};

// "   {icon}  {name}   "
QString tab_label_text(const QString& name, const QString& icon);

} // namespace ostrafen
