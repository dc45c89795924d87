/*
 * Builds a scrolling information page once, in the constructor, from the texts in InfoText. A
 * scroll area holds _info_inner, which holds a page frame with a vertical layout; each builder
 * makes one box and appends it to that layout, so the order of the calls is the order on screen.
 * The wheel handler is bound last, over the finished tree. After that the page only reacts: the
 * badge and the banner run _open_project, the report button runs _problem_report.
 */
#include "ui/info_tab.h"

#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"
#include "ui/project.h"
#include "ui/kit/wheel_scroll.h"
#include "ui/kit/wrap_label.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ostrafen {

namespace T = InfoText;

namespace {

// Sets margins and spacing outright, since a new layout otherwise takes them from the style. x is
// used left and right, y above and below. The layout is installed on w, which must not have one
// yet.
QVBoxLayout* vbox(QWidget* w, int x = 0, int y = 0)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(x, y, x, y);
    l->setSpacing(0);
    return l;
}

// The horizontal twin of vbox, with the same margins rule.
QHBoxLayout* hbox(QWidget* w, int x = 0, int y = 0)
{
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(x, y, x, y);
    l->setSpacing(0);
    return l;
}

} // namespace

// open_project is called without a check, so it must hold a function: calling an empty
// std::function throws. problem_report may be empty.
InfoTab::InfoTab(QWidget* parent, std::function<void()> open_project, std::function<void()> problem_report)
    : QFrame(parent)
    , _open_project(std::move(open_project))
    , _problem_report(std::move(problem_report))
{
    setFrameShape(QFrame::NoFrame);
    set_bg(this, C::bg0);
    QVBoxLayout* outer = vbox(this);

    _info_canvas = new QScrollArea(this);
    _info_canvas->setFrameShape(QFrame::NoFrame);
    // Keeps the view itself out of the Tab order, so focus moves only between the controls on the
    // page.
    _info_canvas->setFocusPolicy(Qt::NoFocus);
    _info_canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar permanently there, the visible width does not depend on the content's height,
    // and wrapped text is not laid out again because a bar came or went.
    _info_canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    style_scroll_bar(_info_canvas->verticalScrollBar());
    // The content takes the visible width; only its height scrolls.
    _info_canvas->setWidgetResizable(true);
    set_bg(_info_canvas, C::bg0);
    set_bg(_info_canvas->viewport(), C::bg0);
    outer->addWidget(_info_canvas);

    // Made without a parent because setWidget below takes ownership of it.
    _info_inner = color_frame(nullptr, C::bg0);
    QVBoxLayout* inner = vbox(_info_inner, 20, 16);
    // Placed while still empty: placing a filled page sizes it at once,
    // which lays out (and loads the fonts of) a page not yet on screen.
    _info_canvas->setWidget(_info_inner);
    QFrame* page = color_frame(_info_inner, C::bg0);
    inner->addWidget(page);
    // A page shorter than the view stays at its top.
    inner->addStretch(1);
    // Becomes page->layout(), through which the builders append their boxes, so it must exist
    // before the first of them is called.
    QVBoxLayout* stack = vbox(page);

    _build_title_box(page);
    stack->addSpacing(18);
    _build_banner(page);
    stack->addSpacing(12);
    _build_report_row(page);
    stack->addSpacing(16);
    // The sections are kept in screen order: modes, features, ISP advice.
    _sections.push_back(_info_section(page, T::MODES_TITLE, T::MODES_ICON, C::cyan, T::MODES));
    stack->addSpacing(12);
    _sections.push_back(_info_section(page, T::FEATURES_TITLE, T::FEATURES_ICON, C::purple, T::FEATURES));
    stack->addSpacing(12);
    _sections.push_back(_info_section(page, T::ISP_TITLE, T::ISP_ICON, C::amber, T::ISP));
    stack->addSpacing(12);
    _build_legal_notice(page);
    stack->addSpacing(18);

    _info_scroll_fn = new WheelScroller(_info_canvas);
    // Must stay after the builders: the binding covers the widgets that exist when it runs, and
    // widgets added later need another call.
    _bind_info_scroll(_info_inner);
}

void InfoTab::_bind_info_scroll(QWidget* root)
{
    _info_scroll_fn->bind(root);
}

// A coloured band with the title on the left and the badge on the right, above a body with the
// description. The stretch between title and badge takes the spare width and pushes the badge to
// the edge.
void InfoTab::_build_title_box(QWidget* page)
{
    auto* box = new RingFrame(page, C::bg2, C::cyan_dim, 2);
    _title_box = box;
    QVBoxLayout* col = vbox(box);

    QFrame* band = color_frame(box, C::cyan_dark);
    QHBoxLayout* band_row = hbox(band);
    band_row->addWidget(make_label(band, T::TITLE, ui_font(18, true), C::txt_hi, C::cyan_dark, 24, 16), 0,
                        Qt::AlignVCenter);
    band_row->addStretch(1);

    _maker_badge = new KitButton(band, ui_font(10, true), 6, 4, 1);
    _maker_badge->set_accessible_role(QAccessible::Link);
    // The first text is drawn with its padding spaces; the second, trimmed, is the one for screen
    // readers.
    _maker_badge->set_label(T::MAKER_BADGE, T::MAKER_BADGE.trimmed());
    _maker_badge->set_looks({C::border2, C::bg3, C::cyan}, {C::cyan, C::bg3, C::txt_hi});
    _maker_badge->set_focus_ring_inset(2);
    connect(_maker_badge, &QAbstractButton::clicked, this, [this] { _open_project(); });
    auto* badge_box = new QHBoxLayout;
    badge_box->setContentsMargins(16, 10, 16, 10);
    badge_box->addWidget(_maker_badge, 0, Qt::AlignVCenter);
    band_row->addLayout(badge_box);
    col->addWidget(band);

    QFrame* body = color_frame(box, C::bg2);
    QVBoxLayout* body_col = vbox(body, 24, 14);
    _description = new WrapLabel(body, T::DESCRIPTION, ui_font(10), C::txt_mid, C::bg2, DESCRIPTION_WRAP);
    body_col->addWidget(_description);
    col->addWidget(body);

    page->layout()->addWidget(box);
}

// Makes a clickable strip of mark, address, text and link button. The button opens the project
// through its clicked signal, the other parts through one pointer binding.
void InfoTab::_build_banner(QWidget* page)
{
    _banner = new RingFrame(page, C::bg3, C::border2);
    _banner->setCursor(Qt::PointingHandCursor);
    QVBoxLayout* banner_col = vbox(_banner);

    QFrame* row = color_frame(_banner, C::bg3);
    QHBoxLayout* row_layout = hbox(row, 16, 12);
    banner_col->addWidget(row);

    QLabel* mark = make_label(row, T::BANNER_MARK, ui_font(13, true), C::cyan, C::bg3);
    row_layout->addWidget(mark, 0, Qt::AlignVCenter);
    row_layout->addSpacing(12);

    QFrame* text_col = color_frame(row, C::bg3);
    QVBoxLayout* text_layout = vbox(text_col);
    QString address = PROJECT_URL;
    // Only a scheme at the very start is cut; an address without it is shown whole.
    if (address.startsWith(T::URL_SCHEME))
        address.remove(0, T::URL_SCHEME.size());
    QLabel* url = make_label(text_col, address, ui_font(11, true), C::txt_hi, C::bg3);
    url->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text_layout->addWidget(url);
    auto* text = new WrapLabel(text_col, T::BANNER_TEXT, ui_font(9), C::txt_lo, C::bg3, BANNER_WRAP);
    text_layout->addWidget(text);
    row_layout->addWidget(text_col, 1, Qt::AlignVCenter);

    _banner_link = new KitButton(row, ui_font(9, true), 12, 6);
    _banner_link->set_accessible_role(QAccessible::Link);
    // Read without its arrow.
    _banner_link->set_label(T::BANNER_LINK, T::BANNER_LINK.trimmed().chopped(1).trimmed());
    // One look serves for both states, so the button does not change its colours between them.
    const KitButton::Look link{QColor(), C::cyan_dark, C::cyan};
    _banner_link->set_looks(link, link);
    _banner_link->set_focus_ring_inset(2);
    connect(_banner_link, &QAbstractButton::clicked, this, [this] { _open_project(); });
    row_layout->addWidget(_banner_link, 0, Qt::AlignVCenter);

    // Every part opens the page; the press stops at the part it hits, so
    // one click opens it once. No hover look.
    _banner_parts = {_banner, row, mark, text_col, url, text, _banner_link};
    // _banner_link is in _banner_parts but not in this list: its clicked signal already opens the
    // page, and binding it here too could open the page twice for one press. The first two
    // handlers are left empty.
    new PointerBinding(_banner, {_banner, row, mark, text_col, url, text}, {{}, {}, [this] { _open_project(); }});

    page->layout()->addWidget(_banner);
}

// Text on the left takes the spare width; the button keeps its own size on the right.
void InfoTab::_build_report_row(QWidget* page)
{
    auto* box = new RingFrame(page, C::bg2, C::border2);
    _report_row = box;
    QHBoxLayout* row = hbox(box, 16, 12);

    QFrame* text_col = color_frame(box, C::bg2);
    QVBoxLayout* text_layout = vbox(text_col);
    QLabel* title = make_label(text_col, T::REPORT_TITLE, ui_font(11, true), C::txt_hi, C::bg2);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text_layout->addWidget(title);
    text_layout->addWidget(new WrapLabel(text_col, T::REPORT_TEXT, ui_font(9), C::txt_mid, C::bg2, BANNER_WRAP));
    row->addWidget(text_col, 1, Qt::AlignVCenter);
    row->addSpacing(12);

    // The callback is tested at the press because the constructor lets it be left out; without one
    // the button does nothing.
    _report_btn = new ModernButton(box, T::REPORT_BUTTON, [this] {
        if (_problem_report)
            _problem_report();
    }, QStringLiteral("primary"));
    row->addWidget(_report_btn, 0, Qt::AlignVCenter);

    page->layout()->addWidget(box);
}

// Draws a framed box with a header in the accent colour and one row per item, in list order. It
// appends the box to the page itself, and returns it only so that the constructor can record it in
// _sections. An empty list gives a header over an empty body.
QFrame* InfoTab::_info_section(QWidget* page, const QString& title, const QString& icon, const QColor& accent,
                               const QList<InfoText::Item>& items)
{
    auto* box = new RingFrame(page, C::bg2, accent);
    QVBoxLayout* col = vbox(box);

    QFrame* header = color_frame(box, C::bg3);
    QHBoxLayout* header_row = hbox(header);
    header_row->addWidget(
        make_label(header, icon + QStringLiteral("  ") + title, ui_font(10, true), accent, C::bg3, 12, 8));
    header_row->addStretch(1);
    col->addWidget(header);

    QFrame* body = color_frame(box, C::bg2);
    QVBoxLayout* rows = vbox(body, 12, 8);
    const QFont label_font = ui_font(9, true);
    // Measured in the labels' own bold font, so the column grows with the font. If a zero is 6 px
    // wide, the column is 18 * 6 = 108 px.
    const int label_width = ROW_LABEL_CHARS * QFontMetrics(label_font).horizontalAdvance(QLatin1Char('0'));
    for (const InfoText::Item& item : items) {
        QFrame* row = color_frame(body, C::bg2);
        QHBoxLayout* row_layout = hbox(row, 0, 2);
        QLabel* label = make_label(row, item.label, label_font, C::txt_hi, C::bg2);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The same fixed width in every row makes the descriptions start at one vertical line,
        // whatever the length of the label.
        label->setFixedWidth(label_width);
        row_layout->addWidget(label);
        row_layout->addWidget(new WrapLabel(row, item.description, ui_font(9), C::txt_mid, C::bg2, ROW_WRAP), 1);
        rows->addWidget(row);
    }
    col->addWidget(body);

    page->layout()->addWidget(box);
    return box;
}

// Title and text sit directly in the red box, with no separate header or body frame as in the
// sections.
void InfoTab::_build_legal_notice(QWidget* page)
{
    auto* box = new RingFrame(page, C::red_dark, C::red_dim);
    _legal_notice = box;
    QVBoxLayout* col = vbox(box);
    QLabel* title = make_label(box, T::LEGAL_TITLE, ui_font(10, true), C::red, C::red_dark, 14, 8);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    col->addWidget(title);
    col->addWidget(new WrapLabel(box, T::LEGAL_TEXT, ui_font(9), C::txt_mid, C::red_dark, DESCRIPTION_WRAP, 14, 10));
    // Added to the box's own layout, so this space lies inside the red frame, below the text.
    col->addSpacing(16);
    page->layout()->addWidget(box);
}

} // namespace ostrafen
