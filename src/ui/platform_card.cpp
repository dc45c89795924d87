#include "ui/platform_card.h"

#include "engine/handoff.h"
#include "probe/custom_server.h"
#include "probe/platform_texts.h"
#include "probe/test_summary.h"
#include "ui/accessibility.h"
#include "ui/kit/fonts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/frames.h"
#include "ui/kit/list_scroll.h"
#include "ui/mode_row.h"
#include "ui/platform_list.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"
#include "ui/refusal_notice.h"
#include "ui/test_summary_label.h"
#include "ui/kit/section.h"
#include "ui/kit/wrap_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ostrafen {

namespace T = PlatformText;

namespace {

void set_label(QLabel* label, const QString& text, const QColor& fg)
{
    label->setText(text);
    set_fg(label, fg);
}

QVBoxLayout* plain_vbox(QWidget* w)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return l;
}

// A widget inside a box that keeps `x` px left and right and `y` px above
// and below it, centred vertically.
QHBoxLayout* with_margins(QWidget* w, int x, int y)
{
    auto* box = new QHBoxLayout;
    box->setContentsMargins(x, y, x, y);
    box->setSpacing(0);
    box->addWidget(w, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

PlatformCard::PlatformCard(QWidget* parent, Connector connect, LogFn log)
    : QFrame(parent)
    , _default_platforms(DEFAULT_PLATFORMS)
    , _connect(std::move(connect))
    , _log(std::move(log))
    , _handoff(UiHandoff::create(this))
{
    setFrameShape(QFrame::NoFrame);
    const Section s = make_section(this, T::CARD_TITLE, T::CARD_ICON, C::amber, 0);
    auto* body = static_cast<QVBoxLayout*>(s.body->layout());
    _body = body;

    _summary = new TestSummaryLabel(s.body);
    body->addWidget(_summary);

    // The list grows by a row per custom entry; the card grows with it.
    auto* list_ring = new RingFrame(s.body, C::bg0, C::border);
    QVBoxLayout* ring_layout = plain_vbox(list_ring);
    _platform_list = new PlatformList;
    set_bg(_platform_list, C::bg0);
    describe(_platform_list, QAccessible::List, [] { return a11y::PLATFORM_LISTESI; });
    _platform_scroll = new ListScroll(list_ring, _platform_list);
    // A row reached by the arrow keys scrolls into sight.
    QObject::connect(_platform_list, &PlatformList::current_changed, this,
            [](QWidget* row) { scroll_into_sight(row); });
    QObject::connect(_platform_list, &PlatformList::remove_requested, this, [this](int index) {
        const qsizetype custom = index - _default_platforms.size();
        if (custom >= 0 && custom < _extra_platforms.size())
            _remove_custom_platform(_extra_platforms.at(custom).name);
    });
    ring_layout->addWidget(_platform_scroll);
    body->addWidget(list_ring);
    body->addSpacing(6);

    _build_custom_bar(s.body, body);
    body->addSpacing(8);
    _build_advice_bar(s.body, body);
    body->addSpacing(6);

    _platform_test_btn = new ModernButton(s.body, T::TEST_BUTTON, [this] { _platform_test(); },
                                          QStringLiteral("amber"), T::ICON_RUN);
    body->addWidget(_platform_test_btn);

    _rebuild_platform_rows();
}

PlatformCard::~PlatformCard()
{
    _handoff->detach();
}

void PlatformCard::add_below_test_button(QWidget* w, int least_height)
{
    _body->addSpacing(6);
    _below_test = new ListScroll(this, w);
    // Tall enough for its scroll bar, in the panel's style.
    _below_test->verticalScrollBar()->ensurePolished();
    _below_test->set_minimum_height(
        std::max(least_height, _below_test->verticalScrollBar()->minimumSizeHint().height()));
    set_bg(_below_test->viewport(), C::bg2);
    _body->addWidget(_below_test);
    _apply_spacing();
}

void PlatformCard::set_compact(bool compact)
{
    if (compact == _compact)
        return;
    _compact = compact;
    _apply_spacing();
    _rebuild_platform_rows();
}

void PlatformCard::_apply_spacing()
{
    // The body's gaps, in order: under the list, the custom bar, the advice
    // bar and the test button.
    static constexpr int NORMAL[] = {6, 8, 6, 6};
    static constexpr int COMPACT[] = {4, 4, 4, 4};
    const int* gaps = _compact ? COMPACT : NORMAL;
    int gap = 0;
    for (int i = 0; i < _body->count() && gap < 4; ++i) {
        if (QSpacerItem* s = _body->itemAt(i)->spacerItem()) {
            s->changeSize(0, gaps[gap++], QSizePolicy::Minimum, QSizePolicy::Fixed);
        }
    }
    const QMargins m = _body->contentsMargins();
    _body->setContentsMargins(m.left(), _compact ? 8 : 14, m.right(), _compact ? 8 : 14);
    _body->invalidate();
}

int PlatformCard::list_height(int columns) const
{
    const int row_height = _rows.empty() ? 0 : _rows.front().frame->sizeHint().height();
    return PlatformList::grid_rows(int(_rows.size()), columns) * row_height;
}

void PlatformCard::fit_to_height(int room)
{
    // The card's height with the list in one column, all else as it is.
    const int one = sizeHint().height() - _platform_scroll->sizeHint().height() + list_height(1);
    const int columns = one <= room ? 1 : 2;
    if (columns == _platform_list->columns())
        return;
    _platform_list->set_columns(columns);
    // The stripes follow the lines of the list.
    _rebuild_platform_rows();
}

void PlatformCard::_update_least_height()
{
    const int row_height = _rows.empty() ? 0 : _rows.front().frame->sizeHint().height();
    const int defaults = std::min(int(_rows.size()), int(_default_platforms.size()));
    const int least = _platform_list->columns() > 1
                          ? PlatformList::grid_rows(defaults, _platform_list->columns()) * row_height
                          : MIN_VISIBLE_ROWS * row_height;
    _platform_scroll->set_minimum_height(least);
}

QString PlatformCard::test_button_label() const
{
    if (_testing)
        return T::TEST_BUTTON_RUNNING;
    if (_stale)
        return T::TEST_BUTTON_STALE;
    return _tested ? T::TEST_BUTTON_AGAIN : T::TEST_BUTTON;
}

void PlatformCard::_build_custom_bar(QWidget* parent, QVBoxLayout* body)
{
    auto* bar = new RingFrame(parent, C::bg3, C::border);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QLabel* label = make_label(bar, T::CUSTOM_LABEL, ui_font(9, true), C::txt_mid, C::bg3, 10, 8);
    row->addWidget(label, 0, Qt::AlignVCenter);

    _custom_url_var = new QLineEdit(T::HINT, bar);
    label->setBuddy(_custom_url_var);
    _custom_url_var->setFont(ui_font(9));
    _custom_url_var->setFrame(false);
    _set_entry_color(C::txt_lo);
    _custom_url_var->installEventFilter(this);
    // On a narrow window the field keeps room for a name to be read.
    _custom_url_var->setMinimumWidth(char_width(_custom_url_var->font(), ENTRY_MIN_CHARS));
    row->addLayout(with_margins(_custom_url_var, 4, 5), 1);

    _custom_add_btn = new ModernButton(bar, T::CUSTOM_ADD, [this] { _add_custom_platform(); },
                                       QStringLiteral("ghost"));
    _custom_add_btn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addLayout(with_margins(_custom_add_btn, 4, 4));
    body->addWidget(bar);
}

void PlatformCard::_build_advice_bar(QWidget* parent, QVBoxLayout* body)
{
    auto* bar = new RingFrame(parent, C::bg3, C::border);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(0);

    QLabel* kalici = make_label(bar, T::ADVICE_KALICI_ICON, ui_font(9, true), C::cyan, C::bg3);
    explain(kalici, a11y::KALICI_ONERI, a11y::KALICI_ONERI_ACIKLAMA);
    row->addWidget(kalici, 0, Qt::AlignVCenter);
    row->addSpacing(5);
    _platform_suggest_kalici = new WrapLabel(bar, T::ADVICE_NONE, ui_font(9), C::txt_lo, C::bg3, ADVICE_WRAP);
    row->addWidget(_platform_suggest_kalici, 1);
    QLabel* tek = make_label(bar, T::ADVICE_TEK_ICON, ui_font(9, true), C::amber, C::bg3, 8, 0);
    explain(tek, a11y::TEK_ONERI, a11y::TEK_ONERI_ACIKLAMA);
    row->addWidget(tek, 0, Qt::AlignVCenter);
    _platform_suggest_tek = new WrapLabel(bar, T::ADVICE_NONE, ui_font(9), C::txt_lo, C::bg3, ADVICE_WRAP);
    row->addWidget(_platform_suggest_tek, 1);
    body->addWidget(bar);

    _finder_note = new WrapLabel(parent, QString(), ui_font(9, true), C::green, C::bg2, 2 * ADVICE_WRAP, 2, 4);
    _finder_note->hide();
    body->addWidget(_finder_note);
}

QList<PlatformEntry> PlatformCard::platforms() const
{
    return _default_platforms + _extra_platforms;
}

void PlatformCard::_rebuild_platform_rows()
{
    // Deleted later: a row may be dropped from inside its own remove mark's
    // press handler.
    for (const Row& r : _rows) {
        r.frame->hide();
        r.frame->deleteLater();
    }
    _rows.clear();
    _platform_result_labels.clear();

    const QList<PlatformEntry> list = platforms();
    for (qsizetype i = 0; i < list.size(); ++i)
        _draw_row(list.at(i), static_cast<int>(i));
    std::vector<QFrame*> frames;
    for (const Row& r : _rows)
        frames.push_back(r.frame);
    _platform_list->set_rows(frames, int(_default_platforms.size()));
    // Where the window is short the list keeps whole rows in sight (in two
    // columns every default one) and scrolls the rest, rather than
    // squeezing every row.
    _update_least_height();
    _platform_list->updateGeometry();
    Q_EMIT rows_drawn();
}

void PlatformCard::_draw_row(const PlatformEntry& entry, int index)
{
    const bool custom = index >= _default_platforms.size();
    // Stripes by line of the list, which in two columns holds two rows.
    const QColor bg = (index / _platform_list->columns()) % 2 == 0 ? C::bg3 : C::bg2;
    const int pad_y = _compact ? COMPACT_ROW_PAD_Y : ROW_PAD_Y;

    Row row;
    row.frame = color_frame(_platform_list, bg);
    // A short list scrolls; its rows keep their height.
    row.frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(row.frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QFont name_font = ui_font(9, true);
    row.name = make_label(row.frame, entry.name, name_font, custom ? C::cyan : C::txt_hi, bg, 12, pad_y);
    row.name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Sixteen characters of its font; a longer name is cut off.
    row.name->setFixedWidth(NAME_WIDTH_CHARS * QFontMetrics(name_font).horizontalAdvance(QLatin1Char('0')) + 2 * 12);
    layout->addWidget(row.name);
    layout->addStretch(1);

    const auto shown = _shown_results.find(entry.name);
    const bool known = shown != _shown_results.end();
    row.result = make_label(row.frame, known ? shown->second.first : T::RESULT_NONE, ui_font(9),
                            known ? shown->second.second : C::txt_lo, bg, 12, 0);
    row.result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(row.result);

    if (custom) {
        row.remove = new KitButton(row.frame, ui_font(8, true), 4, 0);
        row.remove->set_label(T::REMOVE_MARK, a11y::SUNUCUYU_KALDIR.arg(entry.name));
        explain(row.remove, {}, a11y::SUNUCUYU_KALDIR.arg(entry.name));
        row.remove->set_looks({QColor(), bg, C::red_dim}, {QColor(), bg, C::red});
        // The list's Delete key removes the row; the mark is for the pointer
        // and for screen readers, which press it by its name.
        row.remove->setFocusPolicy(Qt::NoFocus);
        auto* mark_box = new QVBoxLayout;
        mark_box->setContentsMargins(0, 4, 0, 4);
        mark_box->addWidget(row.remove, 0, Qt::AlignVCenter);
        layout->addLayout(mark_box);
        const QString name = entry.name;
        connect(row.remove, &QAbstractButton::clicked, this, [this, name] { _remove_custom_platform(name); });
    }
    describe_platform_row(row.frame, row.name, row.result);
    // Shown now rather than at the next pass of the event loop, so that the
    // list's height already counts the row when the card is laid out again.
    row.frame->show();
    _platform_result_labels[entry.name] = row.result;
    _rows.push_back(row);
}

void PlatformCard::_remove_custom_platform(const QString& name)
{
    _extra_platforms = without_name(_extra_platforms, name);
    _shown_results.erase(name);
    _rebuild_platform_rows();
    Q_EMIT custom_servers_changed();
}

void PlatformCard::_add_custom_platform()
{
    const QString typed = showing_hint() ? QString() : _custom_url_var->text();
    const CustomAddOutcome outcome = custom_add_outcome(platforms(), typed);
    switch (outcome.kind) {
    case CustomAddOutcome::Refused:
        // The text stays for mending; the reason stands by the field.
        if (!_field_notice)
            _field_notice = new RefusalNotice(window());
        _field_notice->show_under(_custom_url_var, outcome.refusal);
        break;
    case CustomAddOutcome::Duplicate:
        _custom_url_var->clear();
        break;
    case CustomAddOutcome::Added:
        _extra_platforms.append(outcome.entry);
        _custom_url_var->clear();
        _rebuild_platform_rows();
        break;
    }
    if (_log) {
        _log(outcome.log_message, outcome.log_level);
        if (!outcome.dropped_message.isEmpty())
            _log(outcome.dropped_message, LogLevel::BILGI);
    }
    if (outcome.kind == CustomAddOutcome::Added)
        Q_EMIT custom_servers_changed();
}

bool PlatformCard::showing_hint() const
{
    // A text put in by the program replaces the hint as typing would.
    return _showing_hint && _custom_url_var->text().startsWith(T::HINT);
}

QStringList PlatformCard::custom_server_texts() const
{
    QStringList texts;
    for (const PlatformEntry& e : _extra_platforms)
        texts << CustomServerReader::text_of(e);
    return texts;
}

void PlatformCard::set_custom_servers(const QStringList& texts)
{
    _extra_platforms.clear();
    for (const QString& text : texts) {
        const CustomAddOutcome outcome = custom_add_outcome(platforms(), text);
        if (outcome.kind == CustomAddOutcome::Added)
            _extra_platforms.append(outcome.entry);
    }
    _rebuild_platform_rows();
}

void PlatformCard::_show_result(const QString& name, const QString& text, const QColor& fg)
{
    _shown_results[name] = {text, fg};
    const auto it = _platform_result_labels.find(name);
    if (it != _platform_result_labels.end()) {
        set_label(it->second, text, fg);
        name_changed(it->second->parentWidget());
    }
}

void PlatformCard::_platform_test()
{
    // The button and the tray both ask; the one running answers both.
    if (_testing) {
        if (_log)
            _log(T::REFUSE_TEST_RUNNING, LogLevel::UYARI);
        return;
    }
    if (_test_guard && _test_guard())
        return;
    QList<PlatformEntry> copy = platforms();
    for (const PlatformEntry& e : copy)
        _show_result(e.name, T::RESULT_TESTING, C::txt_lo);
    set_label(_platform_suggest_kalici, T::ADVICE_NONE, C::txt_lo);
    set_label(_platform_suggest_tek, T::ADVICE_NONE, C::txt_lo);
    _platform_test_btn->set_text(T::TEST_BUTTON_RUNNING, T::ICON_RUNNING);
    _testing = true;

    // The job holds the hand-off, not the card: results that come back after
    // the card is gone are dropped.
    start_reachability_test(std::move(copy), _connect,
                            [handoff = _handoff, card = this](const ReachResults& results) {
                                handoff->post([card, results] { card->_update(results); });
                            });
}

void PlatformCard::_update(const ReachResults& results)
{
    for (const ReachOutcome& r : results) {
        // A row removed meanwhile has no label, and keeps no result either.
        if (_platform_result_labels.count(r.name))
            _show_result(r.name, result_label_text(r), r.reachable() ? C::green : r.unverified() ? C::txt_mid : C::red);
    }
    const PlatformAdvice advice = advise(results, platforms().size());
    const QColor color = advice.nothing_blocked()      ? C::cyan
                         : advice.blocked.isEmpty() ? C::txt_mid
                                                    : C::amber;
    set_label(_platform_suggest_kalici, advice.kalici, color);
    set_label(_platform_suggest_tek, advice.tek, color);
    if (_log)
        log_test_results(results, advice, _log);
    _summary->show_results(results);
    _last_results = results;
    _platform_test_btn->set_text(T::TEST_BUTTON_AGAIN, T::ICON_RUN);
    _testing = false;
    _tested = true;
    _stale = false;
    Q_EMIT test_finished(results);
}

void PlatformCard::show_finder_result(const QString& isim)
{
    set_label(_finder_note, isim.isEmpty() ? T::FINDER_NOTE_NONE : T::FINDER_NOTE_FOUND.arg(isim),
              isim.isEmpty() ? C::amber : C::green);
    _finder_note->show();
}

QString PlatformCard::last_test_text() const
{
    return _tested ? test_report_text(_last_results) : QString();
}

void PlatformCard::mark_results_stale()
{
    if (!_tested || _testing || _stale)
        return;
    _stale = true;
    for (auto& [name, shown] : _shown_results)
        _show_result(name, shown.first + QStringLiteral(" · ") + T::STALE_MARK, C::txt_lo);
    _summary->mark_stale();
    _platform_test_btn->set_text(T::TEST_BUTTON_STALE, T::ICON_RUN);
}

void PlatformCard::_set_entry_color(const QColor& fg)
{
    _entry_fg = fg;
    // Ring in `border` without the focus, cyan with it.
    _custom_url_var->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; padding: 3px 2px; }"
                       "QLineEdit:focus { border: 1px solid %4; }")
            .arg(C::css(C::bg2), C::css(fg), C::css(C::border), C::css(C::cyan)));
}

bool PlatformCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _custom_url_var)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    // Whether the hint shows is kept apart from the text: a typed name may
    // well begin like the hint ("örnek.test").
    case QEvent::FocusIn:
        if (showing_hint()) {
            _showing_hint = false;
            _custom_url_var->clear();
            _set_entry_color(C::txt_hi);
        }
        break;
    case QEvent::FocusOut:
        if (_custom_url_var->text().trimmed().isEmpty()) {
            _custom_url_var->setText(T::HINT + _custom_url_var->text());
            _showing_hint = true;
            _set_entry_color(C::txt_lo);
        }
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
            _add_custom_platform();
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace ostrafen
