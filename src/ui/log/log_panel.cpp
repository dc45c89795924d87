/*
 * Collects log records in a shared queue and writes them to a text view in timed drains. log() and
 * the function from sink() only push; the single-shot _drain timer runs _flush, which moves
 * records from the queue through _backlog into the LogView until none are left or the time budget
 * is spent, and then starts the timer again. _draining marks a drain cut short by the budget, and
 * _clear relies on it. Copying and saving run _flush themselves before they read the view's text,
 * and report back through log().
 */
#include "ui/log/log_panel.h"

#include "ui/kit/fonts.h"
#include "ui/kit/frames.h"
#include "ui/log/log_view.h"
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include <chrono>

namespace ostrafen {

const std::map<QString, LogPanel::LevelStyle> LogPanel::STYLES = {
    {LogLevel::BILGI, {QStringLiteral("ℹ"), QStringLiteral("icon_i")}},
    {LogLevel::BASARI, {QStringLiteral("✓"), QStringLiteral("icon_b")}},
    {LogLevel::HATA, {QStringLiteral("✗"), QStringLiteral("icon_e")}},
    {LogLevel::UYARI, {QStringLiteral("⚠"), QStringLiteral("icon_w")}},
    {LogLevel::SISTEM, {QStringLiteral("◈"), QStringLiteral("icon_s")}},
};

namespace {

const QString TAG_TIME = QStringLiteral("time");
const QString TAG_ICON_FALLBACK = QStringLiteral("icon_i");
const QString TIME_FORMAT = QStringLiteral("HH:mm:ss");

QTextCharFormat colored(const QColor& fg)
{
    QTextCharFormat f;
    f.setForeground(fg);
    return f;
}

QTextCharFormat colored(const QColor& fg, const QFont& font)
{
    QTextCharFormat f = colored(fg);
    f.setFont(font);
    return f;
}

} // namespace

LogPanel::LogPanel(QWidget* parent)
    : QFrame(parent)
    , _queue(std::make_shared<LogQueue>())
    , _clock([] { return QTime::currentTime(); })
    , _budget_clock([] {
        // A steady clock, so a change of the system time can neither stretch nor cut short a
        // drain.
        return qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    })
{
    set_bg(this, C::bg1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header: marker, title, and the clear button at the right end.
    auto* header = new RingFrame(this, C::bg3, C::border);
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    hl->addSpacing(12);
    QFrame* marker = decoration_frame(header, C::purple);
    marker->setFixedSize(3, 20);
    auto* marker_box = new QVBoxLayout;
    marker_box->setContentsMargins(0, 8, 0, 8);
    marker_box->addWidget(marker, 0, Qt::AlignVCenter);
    hl->addLayout(marker_box);
    hl->addWidget(make_label(header, LOG_BASLIK, ui_font(11, true), C::purple, C::bg3, 8, 10), 0,
                  Qt::AlignVCenter);
    hl->addStretch(1);
    _copy_btn = new ModernButton(header, LOG_KOPYALA, [this] { _kopyala(); }, QStringLiteral("ghost"));
    _save_btn = new ModernButton(header, LOG_KAYDET, [this] { _kaydet(); }, QStringLiteral("ghost"));
    _clear_btn = new ModernButton(header, LOG_TEMIZLE, [this] { _clear(); }, QStringLiteral("ghost"));
    // Shown only while the user has scrolled up, in the header rather than
    // over the text, where it would hide the ends of the lines under it.
    _newest_btn = new ModernButton(header, LOG_EN_YENI, [this] { _en_yeni(); }, QStringLiteral("primary"),
                                   LOG_EN_YENI_IKON);
    _newest_btn->setToolTip(LOG_EN_YENI_IPUCU);
    _newest_btn->setAccessibleDescription(LOG_EN_YENI_IPUCU);
    _newest_btn->hide();
    auto* btn_box = new QHBoxLayout;
    btn_box->setContentsMargins(8, 4, 8, 4);
    btn_box->setSpacing(6);
    // The newest button comes first, next to the stretch, so the other buttons keep their places
    // at the right end when it appears or goes.
    for (ModernButton* b : {_newest_btn, _copy_btn, _save_btn, _clear_btn})
        btn_box->addWidget(b);
    hl->addLayout(btn_box);
    layout->addWidget(header);

    // Text box: the view with its scroll bar inside a 1 px ring.
    auto* box = new RingFrame(this, C::bg0, C::border);
    auto* bl = new QVBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    // Tags, named as the levels and icons they colour.
    _tags[TAG_TIME] = colored(C::txt_lo, mono_font(10));
    const QFont icon_font = mono_font(10, true);
    _tags[QStringLiteral("icon_i")] = colored(C::cyan, icon_font);
    _tags[QStringLiteral("icon_b")] = colored(C::green, icon_font);
    _tags[QStringLiteral("icon_e")] = colored(C::red, icon_font);
    _tags[QStringLiteral("icon_w")] = colored(C::amber, icon_font);
    _tags[QStringLiteral("icon_s")] = colored(C::purple, icon_font);
    _tags[LogLevel::BILGI] = colored(C::txt_hi);
    _tags[LogLevel::BASARI] = colored(C::green);
    _tags[LogLevel::HATA] = colored(C::red);
    _tags[LogLevel::UYARI] = colored(C::amber);
    _tags[LogLevel::SISTEM] = colored(C::purple);

    std::map<QString, LogView::Look> looks;
    for (const auto& [level, style] : STYLES)
        looks[level] = {style.icon, _tags.at(style.icon_tag), tag(level)};
    // Any other level: the fallback icon, and a message tag without settings.
    const LogView::Look other{LOG_BILINMEYEN_IKON, _tags.at(TAG_ICON_FALLBACK), tag(QString())};
    _text = new LogView(box, _tags.at(TAG_TIME), looks, other);
    _text->setFrameShape(QFrame::NoFrame);
    _text->setFont(mono_font(10));
    QPalette pal = _text->palette();
    pal.setColor(QPalette::Base, C::bg0);
    pal.setColor(QPalette::Window, C::bg0);
    pal.setColor(QPalette::Text, C::txt_hi);
    pal.setColor(QPalette::Highlight, C::cyan_dark);
    pal.setColor(QPalette::HighlightedText, C::cyan);
    pal.setColor(QPalette::Inactive, QPalette::Highlight, C::cyan_dark);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, C::cyan);
    _text->setPalette(pal);
    _text->setAutoFillBackground(true);
    _text->viewport()->setPalette(pal);
    style_scroll_bar(_text->verticalScrollBar());
    bl->addWidget(_text);
    connect(_text, &LogView::keyboard_focus, box, [box](bool shown) { box->set_ring(shown ? C::cyan : C::border); });
    layout->addWidget(box, 1);

    QScrollBar* bar = _text->verticalScrollBar();
    // Whether the view is at its end depends on both the position and the range: scrolling changes
    // the first, added lines or a resize the second.
    connect(bar, &QScrollBar::valueChanged, this, &LogPanel::_update_newest);
    connect(bar, &QScrollBar::rangeChanged, this, &LogPanel::_update_newest);

    // Single-shot because _flush restarts it with the delay that suits what is left.
    _drain.setSingleShot(true);
    _drain.setInterval(DRAIN_MS);
    connect(&_drain, &QTimer::timeout, this, &LogPanel::_flush);
    _drain.start();
}

void LogPanel::log(const QString& msg, const QString& tur)
{
    _queue->push(msg, tur);
}

LogFn LogPanel::sink() const
{
    // Captures the shared queue and not the panel, so the function stays valid after the panel is
    // gone; records pushed then are simply not shown.
    return [q = _queue](const QString& msg, const QString& tur) { q->push(msg, tur); };
}

QTextCharFormat LogPanel::tag(const QString& name) const
{
    const auto it = _tags.find(name);
    // A level without a tag of its own shows in the view's default colour.
    return it != _tags.end() ? it->second : colored(C::txt_hi);
}

// Writes waiting records in small steps and looks at the clock after each one, so a flood of
// records cannot hold up the interface for long. The budget is checked only between steps: at
// least one step runs if anything waits, and a drain may overrun by the length of its last step.
void LogPanel::_flush()
{
    QElapsedTimer took;
    took.start();
    const qint64 start = _budget_clock();
    // DRAIN_BUDGET_MS in nanoseconds, the unit of _budget_clock.
    const qint64 budget = qint64(DRAIN_BUDGET_MS) * 1000000;
    // Must be read before anything is appended, since new lines move the end away from a view that
    // was standing on it.
    const bool follow = _text->at_end();
    // One stamp per drain: every record of it is written in the same instant.
    QString stamp;
    int written = 0;
    bool spent = false;
    // Records that arrive while the budget lasts join this same drain.
    while (!spent) {
        // The queue is taken only once the backlog is used up, which keeps the records in the
        // order they were pushed.
        if (_backlog.empty()) {
            _backlog = _queue->take();
            if (_backlog.empty())
                break;
        }
        // Stays null until there is a record to write, so an idle drain does not ask for the time.
        if (stamp.isNull())
            stamp = _clock().toString(TIME_FORMAT);
        // The loop counts on append removing from _backlog what it has written.
        written += int(_text->append(stamp, _backlog, DRAIN_STEP, DRAIN_STEP_BYTES));
        spent = _budget_clock() - start >= budget;
    }
    // True only if time ran out with records left over. When it is false the backlog is empty,
    // though the queue may fill again before the next drain.
    _draining = spent && !(_backlog.empty() && _queue->empty());
    if (written > 0) {
        if (follow)
            _text->scroll_to_end();
        else
            _text->keep_place();
    }
    // Set even if nothing was written, so showEvent forces a drain only when none has run before.
    _drained_once = true;
    // With 0 the next drain comes on a following pass of the event loop, which lets input and
    // painting in between. A direct call of _flush also lands here and restarts the pending wait.
    _drain.start(_draining ? 0 : DRAIN_MS);
    Q_EMIT drained(written, took.nsecsElapsed());
}

void LogPanel::_clear()
{
    _text->clear();
    // The rest of a drain cut short belongs to the text just cleared and would otherwise reappear
    // right after it, so both backlog and queue are dropped. Without such a drain the queued
    // records stay and show at the next one.
    if (_draining) {
        _backlog = LogBatch();
        _queue->take();
        _draining = false;
    }
    // Pushed after the queue is emptied, or this notice would be thrown away with the rest.
    log(LOG_TEMIZLENDI, LogLevel::SISTEM);
}

QList<QWidget*> LogPanel::controls() const
{
    return {_copy_btn, _save_btn, _clear_btn, _text, _newest_btn};
}

void LogPanel::_kopyala()
{
    _flush();
    QGuiApplication::clipboard()->setText(_text->all_text());
    // log() only queues, so the notice is neither in the copied text nor in the line count.
    log(LOG_KOPYALANDI.arg(_text->line_count()), LogLevel::SISTEM);
}

void LogPanel::_kaydet()
{
    // Without a function that asks for the path, the save button does nothing.
    if (!_ask_save_path)
        return;
    const QString suggested = suggested_save_path(dated_file_name(LOG_DOSYA_ADI, QDateTime::currentDateTime()));
    // An empty path means no file was chosen; nothing is then written or logged.
    const QString path = _ask_save_path(window(), LOG_KAYDET_BASLIGI, suggested);
    if (path.isEmpty())
        return;
    // What the queue holds at the moment of saving belongs in the file.
    _flush();
    QString error;
    // Only for the messages; the file is written to the path as it was given. On failure, path and
    // error go into one arg() call, so a "%1" inside the path is not taken for a placeholder.
    const QString shown = QDir::toNativeSeparators(path);
    if (save_text_file(path, [this](QIODevice& out) { _text->write_utf8(out); }, &error))
        log(LOG_KAYDEDILDI.arg(shown), LogLevel::BASARI);
    else
        log(LOG_KAYDEDILEMEDI.arg(shown, error), LogLevel::HATA);
}

void LogPanel::_en_yeni()
{
    // Read before scrolling: reaching the end makes _update_newest hide the button, and a hidden
    // widget loses the focus.
    const bool had_focus = _newest_btn->hasFocus();
    _text->scroll_to_end();
    // The button goes; the keyboard stays in the log.
    if (had_focus)
        _text->setFocus(Qt::TabFocusReason);
}

void LogPanel::_update_newest()
{
    const bool show = !_text->at_end();
    if (show != _newest_btn->isVisible())
        _newest_btn->setVisible(show);
}

void LogPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Lines queued before the window first shows (the start-up lines) are
    // in its first picture, not one drain later.
    if (!_drained_once)
        _flush();
}

} // namespace ostrafen
