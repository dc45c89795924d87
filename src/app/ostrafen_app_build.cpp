// The window's build: title bar, tab bar, main panel with its two columns,
// information tab, and the cards placed into them.

#include "app/app_texts.h"
#include "app/keyboard_nav.h"
#include "app/panel_fit.h"
#include "app/ostrafen_app.h"
#include "app/problem_reporter.h"
#include "ui/antifailover_card.h"
#include "ui/engine_notice.h"
#include "ui/kit/frames.h"
#include "ui/kit/list_scroll.h"
#include "ui/info_tab.h"
#include "ui/log/log_panel.h"
#include "ui/oneshot_card.h"
#include "ui/kit/page_scroll.h"
#include "ui/kit/palette.h"
#include "ui/platform_card.h"
#include "ui/refusal_notice.h"
#include "ui/service_busy.h"
#include "ui/kit/section.h"
#include "ui/service_card.h"
#include "ui/status_card.h"
#include "ui/tab_bar.h"
#include "ui/title_bar.h"
#include "ui/kit/wheel_scroll.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ostrafen {

namespace {

QFrame* line(QWidget* parent, const QColor& color)
{
    QFrame* l = decoration_frame(parent, color);
    l->setFixedHeight(1);
    return l;
}

QVBoxLayout* plain_vbox(QWidget* w)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

} // namespace

void OstrafenApp::_build_ui()
{
    QVBoxLayout* window = plain_vbox(_root);

    _build_titlebar(_root);

    _tab_bar = new TabBar(_root, [this](const QString& name) { _switch_tab(name); });
    window->addWidget(_tab_bar);
    window->addWidget(line(_root, C::border));
    _tab_bar->add_tab(texts::TAB_ANA_PANEL, texts::TAB_ANA_PANEL_IKON);
    _tab_bar->add_tab(texts::TAB_BILGI, texts::TAB_BILGI_IKON);

    QFrame* main_panel = color_frame(_root, C::bg0);
    main_panel->hide();
    window->addWidget(main_panel, 1);
    _tab_frames[texts::TAB_ANA_PANEL] = main_panel;
    _build_main_panel(main_panel);

    QFrame* info = color_frame(_root, C::bg0);
    info->hide();
    window->addWidget(info, 1);
    _tab_frames[texts::TAB_BILGI] = info;
    // The information page is built when first shown (_switch_tab): it is
    // not on screen at start-up, and its text is a good part of the window's.

    _switch_tab(texts::TAB_ANA_PANEL);

    _busy = std::make_unique<ServiceBusy>(_status_card, _service_card);
    // Last, so that it lies over everything it may be shown above.
    _refusal = new RefusalNotice(_root);
    _keyboard = new KeyboardNav(*this);
}

void OstrafenApp::_build_titlebar(QWidget* parent)
{
    _title_bar = new TitleBar(parent, _services.paths.ARCH, [this] { _open_project(); });
    auto* window = static_cast<QVBoxLayout*>(parent->layout());
    window->addWidget(_title_bar);
    window->addWidget(line(parent, C::cyan_dark));
}

void OstrafenApp::_build_main_panel(QWidget* parent)
{
    QVBoxLayout* panel = plain_vbox(parent);
    // Above the page, so it stays in sight however far the page scrolls.
    _engine_notice = new EngineNotice(parent, [this] { _motor_klasoru_sec(); });
    panel->addWidget(_engine_notice);
    // On a screen smaller than the panel's least size (high scaling, small
    // laptops) the panel scrolls as a whole rather than squeezing its cards.
    QFrame* body = color_frame(nullptr, C::bg0);
    panel->addWidget(new PageScroll(parent, body));
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(16, 12, 16, 16);
    columns->setSpacing(0);

    // Left column: scrolls with the wheel, and shows its scroll bar only
    // when its cards do not fit.
    _left_scroll = new QScrollArea(body);
    _left_scroll->setFrameShape(QFrame::NoFrame);
    _left_scroll->setFocusPolicy(Qt::NoFocus);
    _left_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _left_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    style_scroll_bar(_left_scroll->verticalScrollBar());
    _left_scroll->setWidgetResizable(true);
    _left_scroll->setFixedWidth(LEFT_COLUMN_WIDTH);
    set_bg(_left_scroll, C::bg0);
    set_bg(_left_scroll->viewport(), C::bg0);
    _left_content = color_frame(nullptr, C::bg0);
    QVBoxLayout* stack = stack_layout(_left_content);
    // Cards stay at the top when the column is taller than they are.
    stack->setAlignment(Qt::AlignTop);
    _left_scroll->setWidget(_left_content);
    columns->addWidget(_left_scroll);
    columns->addSpacing(14);

    _build_status_card(_left_content);
    _build_service_card(_left_content);
    _build_oneshot_card(_left_content);
    _build_antifailover_card(_left_content);
    _left_wheel = new WheelScroller(_left_scroll);
    _left_wheel->bind(_left_content);

    // Right column: platform card at its natural height, the log below.
    QFrame* right = color_frame(body, C::bg0);
    columns->addWidget(right, 1);
    QVBoxLayout* rows = plain_vbox(right);
    _right_top = color_frame(nullptr, C::bg0);
    stack_layout(_right_top);
    // As tall as the card where the column has room; where it has not, the
    // card scrolls and the log below keeps its few lines.
    _card_scroll = new ListScroll(right, _right_top);
    _card_scroll->set_minimum_height(CARD_LEAST_HEIGHT);
    rows->addWidget(_card_scroll, 0);
    _build_platform_test_card(_right_top);
    rows->addSpacing(PanelFit::GAP);
    log = new LogPanel(right);
    rows->addWidget(log, 1);
    new PanelFit({_root, _title_bar, _tab_bar, columns, right, _card_scroll, _platform_card, log});
}

// The cards: each section is filled by its own widget class.

void OstrafenApp::_build_status_card(QWidget* parent)
{
    _status_card = new StatusCard(
        make_section(parent, texts::KART_SERVIS_DURUMU, texts::KART_SERVIS_DURUMU_IKON, C::cyan, 12),
        {[this] { _status_refresh(); }, [this] { _servisi_kaldir(); }, [this] { _korumali_yeniden_kur(); }});
}

void OstrafenApp::_build_service_card(QWidget* parent)
{
    _service_card = new ServiceCard(make_section(parent, texts::KART_KALICI, texts::KART_KALICI_IKON, C::cyan, 12),
                                    {[this] { _kalici_toggle(); }, [this] { _config_save(); }});
}

void OstrafenApp::_build_oneshot_card(QWidget* parent)
{
    _oneshot_card = new OneshotCard(make_section(parent, texts::KART_TEK, texts::KART_TEK_IKON, C::amber, 6),
                                    {[this] { _tek_toggle(); }, [this] { _config_save(); }});
}

void OstrafenApp::_build_antifailover_card(QWidget* parent)
{
    const Section s = make_section(parent, texts::KART_ANTIFAILOVER, texts::KART_ANTIFAILOVER_IKON, C::purple, 6);
    _af_card = new AntifailoverCard(
        s, {[this] { _af_baslat(); }, [this] { _af_durdur(); }, [this] { _config_save(); }});
}

void OstrafenApp::_build_platform_test_card(QWidget* parent)
{
    // The log panel is made after the card: its log is looked up when the
    // card logs (UI thread only), never while it is built. The card is a
    // widget of the window and may outlive this object, with a test's
    // results still to come: those are then shown but not logged.
    _platform_card = new PlatformCard(parent, _services.connect_platform,
                                      [self = QPointer<OstrafenApp>(this)](const QString& msg, const QString& tur) {
                                          if (self && self->log)
                                              self->log->log(msg, tur);
                                      });
    stack_layout(parent)->addWidget(_platform_card);
    connect(_platform_card, &PlatformCard::custom_servers_changed, this, &OstrafenApp::_config_save);
    _build_finder();
    // The window itself holds the focus until the user picks a widget, so
    // the entry field is not focused when the window first shows and keeps
    // its hint.
    _root->setFocus();
}

void OstrafenApp::_build_info_tab(QWidget* parent)
{
    _info_tab = new InfoTab(parent, [this] { _open_project(); }, [this] { _reporter->start(); });
    plain_vbox(parent)->addWidget(_info_tab);
    _info_inner = _info_tab->_info_inner;
    _bind_info_scroll = [tab = _info_tab](QWidget* w) { tab->_bind_info_scroll(w); };
}

} // namespace ostrafen
