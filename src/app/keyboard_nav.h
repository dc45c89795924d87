#pragma once
// The window by keyboard alone: the Tab order over every control in reading
// order (title bar, tabs, then the shown page column by column, top to
// bottom), and the keys that switch the tabs — Ctrl+Tab / Ctrl+Shift+Tab
// and Ctrl+1 / Ctrl+2 — which put the focus on the shown page's first
// control.

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

namespace ostrafen {

class OstrafenApp;

class KeyboardNav : public QObject {
    Q_OBJECT
public:
    explicit KeyboardNav(OstrafenApp& app);

    // The controls in Tab order, the information page's once it is built.
    QList<QWidget*> order() const;
    // Lays the Tab order over order(); again whenever controls are made.
    void apply_tab_order();

    // Shows the tab `name` and focuses its page's first control.
    void switch_to(const QString& name);
    // The next (+1) or previous (-1) tab, round.
    void step(int by);

    // The first control of `page` in Tab order that can take the focus now.
    static QWidget* first_control(QWidget* page);

private:
    OstrafenApp& _app;
};

} // namespace ostrafen
