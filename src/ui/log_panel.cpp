/*
 * Builds the live log panel and carries records from a mutex-guarded queue into the text view.
 * Producers push through log() or a sink; a single-shot timer then runs _flush(), which takes
 * whole batches, gives each one time stamp, appends them to the view and re-arms the timer. The
 * tag formats have to be filled before the view is constructed, because the view receives its
 * looks from them.
 */
#include "ui/log_panel.h"

#include "ui/fonts.h"
#include "ui/frames.h"
#include "ui/log_view.h"
#include "ui/modern_button.h"
#include "ui/palette.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ostrafen {

void LogQueue::push(LogRecord r)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _records.push_back(std::move(r));
}

std::deque<LogRecord> LogQueue::take_all()
{
    std::deque<LogRecord> out;
    std::lock_guard<std::mutex> lock(_mutex);
    // Swapping with an empty deque empties the queue and keeps the lock for a short, constant
    // time, so producers do not wait longer when the backlog is large.
    out.swap(_records);
    return out;
}

bool LogQueue::empty() const
{
    // The mutex is mutable so that this const check can lock it. Another thread may push right
    // after the return, so the answer can already be out of date.
    std::lock_guard<std::mutex> lock(_mutex);
    return _records.empty();
}

// Each icon tag here needs an entry in _tags by the time the constructor builds the looks: it is
// read with at(), which throws on a missing key.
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
    QFrame* marker = color_frame(header, C::purple);
    marker->setFixedSize(3, 20);
    auto* marker_box = new QVBoxLayout;
    marker_box->setContentsMargins(0, 8, 0, 8);
    marker_box->addWidget(marker, 0, Qt::AlignVCenter);
    hl->addLayout(marker_box);
    hl->addWidget(make_label(header, LOG_BASLIK, ui_font(11, true), C::purple, C::bg3, 8, 10), 0,
                  Qt::AlignVCenter);
    hl->addStretch(1);
    // The callback captures the panel itself, which is fine for a button that is the panel's
    // descendant and is destroyed with it.
    _clear_btn = new ModernButton(header, LOG_TEMIZLE, [this] { _clear(); }, QStringLiteral("ghost"));
    auto* btn_box = new QVBoxLayout;
    btn_box->setContentsMargins(8, 4, 8, 4);
    btn_box->addWidget(_clear_btn);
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

    // Joins STYLES with the formats filled in above, one look per level. The message format goes
    // through tag(), so a level without its own entry falls back to the default colour instead of
    // throwing.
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
    layout->addWidget(box, 1);

    // Single-shot, so the next interval begins only when _flush() starts the timer again; a slow
    // drain cannot have further timeouts pile up behind it.
    _drain.setSingleShot(true);
    _drain.setInterval(DRAIN_MS);
    connect(&_drain, &QTimer::timeout, this, &LogPanel::_flush);
    _drain.start();
}

void LogPanel::log(const QString& msg, const QString& tur)
{
    _queue->push({msg, tur});
}

LogFn LogPanel::sink() const
{
    // The lambda holds a copy of the shared pointer and not `this`, so calling it touches no
    // member of the panel.
    return [q = _queue](const QString& msg, const QString& tur) { q->push({msg, tur}); };
}

QTextCharFormat LogPanel::tag(const QString& name) const
{
    const auto it = _tags.find(name);
    // A level without a tag of its own shows in the view's default colour.
    return it != _tags.end() ? it->second : colored(C::txt_hi);
}

// Takes batches until the queue comes back empty. With 5 records waiting and 2 more arriving
// during the write, the loop runs twice and drained() reports 7; with nothing waiting it still
// fires, with 0.
void LogPanel::_flush()
{
    QElapsedTimer took;
    took.start();
    int written = 0;
    // Records that arrive while a batch is written join this same pass.
    for (std::deque<LogRecord> batch = _queue->take_all(); !batch.empty(); batch = _queue->take_all()) {
        // One stamp per batch: every record of it is written in the same instant.
        written += static_cast<int>(batch.size());
        // The size is added to the total before this line because the batch is given away here;
        // the loop step then assigns it a new value.
        _text->append(_clock().toString(TIME_FORMAT), std::move(batch));
    }
    // Starting a timer that is still pending restarts it, so a direct call to _flush() leaves one
    // drain due a full DRAIN_MS from now.
    _drain.start();
    Q_EMIT drained(written, took.nsecsElapsed());
}

// Records still in the queue are not dropped: they are written to the emptied view at the next
// drain, ahead of the notice queued here.
void LogPanel::_clear()
{
    _text->clear();
    log(LOG_TEMIZLENDI, LogLevel::SISTEM);
}

} // namespace ostrafen
