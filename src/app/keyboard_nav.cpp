/*
 * Sets up keyboard use of the window: shortcuts that change the tab, and a Tab order laid over the
 * controls. The constructor binds the keys and lays the order once, then again each time the
 * platform card redraws its rows. Both kinds of shortcut end in switch_to(), which relies on the
 * laid order to find where the focus goes.
 */
#include "app/keyboard_nav.h"

#include "app/app_texts.h"
#include "app/ostrafen_app.h"
#include "ui/antifailover_card.h"
#include "ui/engine_notice.h"
#include "ui/finder_panel.h"
#include "ui/info_tab.h"
#include "ui/kit/interval_box.h"
#include "ui/kit/kit_button.h"
#include "ui/log/log_panel.h"
#include "ui/log/log_view.h"
#include "ui/kit/modern_button.h"
#include "ui/oneshot_card.h"
#include "ui/platform_card.h"
#include "ui/platform_list.h"
#include "ui/service_card.h"
#include "ui/status_card.h"
#include "ui/tab_bar.h"
#include "ui/title_bar.h"

#include <QComboBox>
#include <QFrame>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

namespace ostrafen {

namespace {

// The list order decides both the Ctrl+number keys and the direction of step(). The texts are
// inline variables defined earlier in this translation unit, so they are initialised before this
// list copies them.
const QStringList TABS = {texts::TAB_ANA_PANEL, texts::TAB_BILGI};

// The window owns the shortcut; the connection ends by itself when `context` is destroyed, so
// `run` may capture it.
void add_shortcut(QWidget* window, const QList<QKeySequence>& keys, QObject* context, std::function<void()> run)
{
    auto* s = new QShortcut(window);
    s->setKeys(keys);
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, context, std::move(run));
}

} // namespace

KeyboardNav::KeyboardNav(OstrafenApp& app)
    : QObject(&app)
    , _app(app)
{
    QWidget* root = _app.root();
    // Ctrl+Tab as such too: some platforms bind the standard key elsewhere.
    QList<QKeySequence> next = QKeySequence::keyBindings(QKeySequence::NextChild);
    QList<QKeySequence> prev = QKeySequence::keyBindings(QKeySequence::PreviousChild);
    if (!next.contains(QKeySequence(Qt::CTRL | Qt::Key_Tab)))
        next << QKeySequence(Qt::CTRL | Qt::Key_Tab);
    // Qt reports Shift+Tab as Key_Backtab, hence that key here.
    if (!prev.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)))
        prev << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab);
    add_shortcut(root, next, this, [this] { step(+1); });
    add_shortcut(root, prev, this, [this] { step(-1); });
    for (int i = 0; i < TABS.size(); ++i) {
        const QString name = TABS.at(i);
        // Index 0 gives Ctrl+1, index 1 Ctrl+2. The name is captured by value because the loop
        // variable is gone when the key is pressed.
        add_shortcut(root, {QKeySequence(Qt::CTRL | (Qt::Key_1 + i))}, this, [this, name] { switch_to(name); });
    }

    connect(_app._platform_card, &PlatformCard::rows_drawn, this, &KeyboardNav::apply_tab_order);
    apply_tab_order();
}

QList<QWidget*> KeyboardNav::order() const
{
    QList<QWidget*> out;
    TitleBar* title = _app._title_bar;
    out << title->maker() << title->link_badge();
    for (const QString& tab : TABS)
        out << _app._tab_bar->_tab_btns.at(tab);

    // The main page: the engine notice, the left column, then the right one.
    out << _app._engine_notice->_sec_btn;
    out << _app._status_card->_refresh_btn << _app._status_card->_remove_btn;
    out << _app._service_card->_kalici_combo << _app._service_card->_kalici_btn;
    out << _app._oneshot_card->_tek_combo << _app._oneshot_card->_tek_toggle_btn;
    out << _app._af_card->_aralik_var << _app._af_card->_baslat_btn << _app._af_card->_durdur_btn;
    PlatformCard* platforms = _app._platform_card;
    out << platforms->_platform_list << platforms->_custom_url_var << platforms->_custom_add_btn << platforms->_platform_test_btn;
    // The finder panel may be absent, and a null widget must not enter the list.
    if (_app._finder_panel)
        out << _app._finder_panel->_finder_btn;
    out << _app.log->controls();

    if (InfoTab* info = _app._info_tab)
        out << info->_maker_badge << info->_banner_link << info->_report_btn;
    return out;
}

void KeyboardNav::apply_tab_order()
{
    QWidget* previous = _app.root();
    for (QWidget* w : order()) {
        // Each call places w right after the previous control, so the pairs link up into one chain
        // starting at the root.
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void KeyboardNav::switch_to(const QString& name)
{
    // Off the page first, so the focus arrives on the new one from the keyboard.
    _app.root()->setFocus(Qt::OtherFocusReason);
    // The switch has to come before the search, since first_control() skips widgets that are not
    // visible.
    _app._switch_tab(name);
    if (QWidget* first = first_control(_app._tab_frames.at(name)))
        first->setFocus(Qt::TabFocusReason);
}

void KeyboardNav::step(int by)
{
    const qsizetype at = TABS.indexOf(_app.current_tab());
    const qsizetype n = TABS.size();
    // Adding n keeps the remainder from going negative: with two tabs, -1 from index 0 gives (0 -
    // 1 + 2) % 2 = 1. An unknown current tab counts as index 0.
    switch_to(TABS.at(((at < 0 ? 0 : at) + by % n + n) % n));
}

QWidget* KeyboardNav::first_control(QWidget* page)
{
    QWidget* window = page->window();
    // The focus chain is a ring, so coming back to the window means every widget has been seen.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy())
            return w;
    }
    // With nothing to focus, switch_to() leaves the focus on the root.
    return nullptr;
}

} // namespace ostrafen
