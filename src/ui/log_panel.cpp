#include "ui/log_panel.h"

#include "ui/fonts.h"
#include "ui/frames.h"
#include "ui/modern_button.h"
#include "ui/palette.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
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
    out.swap(_records);
    return out;
}

bool LogQueue::empty() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _records.empty();
}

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

// The view's inner padding lives in the viewport margins, which only a
// subclass may set.
class LogView : public QTextEdit {
public:
    explicit LogView(QWidget* parent)
        : QTextEdit(parent)
    {
        setViewportMargins(14, 10, 14, 10);
    }
};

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

// 3 px above and below each logical line. Qt collapses the space between
// two blocks to the larger margin, so the lower margin carries both. A fixed
// line height keeps rows even when a symbol comes from a taller fallback face.
QTextBlockFormat record_block_format()
{
    QTextBlockFormat b;
    b.setTopMargin(3);
    b.setBottomMargin(6);
    b.setLineHeight(QFontMetrics(mono_font(10)).height(), QTextBlockFormat::FixedHeight);
    return b;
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
    _text = new LogView(box);
    _text->setFrameShape(QFrame::NoFrame);
    _text->setReadOnly(true);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _text->setUndoRedoEnabled(false);
    _text->setLineWrapMode(QTextEdit::WidgetWidth);
    _text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _text->setFont(mono_font(10));
    _text->document()->setDefaultFont(mono_font(10));
    _text->document()->setDocumentMargin(0);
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
    return [q = _queue](const QString& msg, const QString& tur) { q->push({msg, tur}); };
}

QTextCharFormat LogPanel::tag(const QString& name) const
{
    const auto it = _tags.find(name);
    // A level without a tag of its own shows in the view's default colour.
    return it != _tags.end() ? it->second : colored(C::txt_hi);
}

void LogPanel::_flush()
{
    QElapsedTimer took;
    took.start();
    int written = 0;
    // Records that arrive while a batch is written join this same pass.
    for (std::deque<LogRecord> batch = _queue->take_all(); !batch.empty(); batch = _queue->take_all()) {
        _write_batch(batch);
        written += static_cast<int>(batch.size());
    }
    _drain.start();
    Q_EMIT drained(written, took.nsecsElapsed());
}

void LogPanel::_write_batch(const std::deque<LogRecord>& records)
{
    // One stamp per batch: every record of it is written in the same instant.
    const QString stamp = _clock().toString(TIME_FORMAT);
    const QTextBlockFormat block = record_block_format();
    const QTextCharFormat& time_fmt = _tags.at(TAG_TIME);

    _text->setUpdatesEnabled(false);
    QTextDocument* doc = _text->document();
    QTextCursor cur(doc);
    cur.movePosition(QTextCursor::End);
    cur.beginEditBlock();
    for (const LogRecord& r : records) {
        if (doc->isEmpty())
            cur.setBlockFormat(block);
        else
            cur.insertBlock(block);
        const auto style = STYLES.find(r.tur);
        const QString& icon = style != STYLES.end() ? style->second.icon : LOG_BILINMEYEN_IKON;
        const QString& icon_tag = style != STYLES.end() ? style->second.icon_tag : TAG_ICON_FALLBACK;
        cur.insertText(QStringLiteral("[") + stamp + QStringLiteral("] "), time_fmt);
        cur.insertText(icon + QLatin1Char(' '), _tags.at(icon_tag));
        cur.insertText(r.msg, tag(r.tur));
    }
    cur.endEditBlock();
    // Lay the new lines out now so the scroll range reaches the true end.
    doc->documentLayout()->documentSize();
    QScrollBar* bar = _text->verticalScrollBar();
    bar->setValue(bar->maximum());
    _text->setUpdatesEnabled(true);
}

void LogPanel::_clear()
{
    QTextCursor cur(_text->document());
    cur.select(QTextCursor::Document);
    cur.removeSelectedText();
    cur.setBlockFormat(record_block_format());
    log(LOG_TEMIZLENDI, LogLevel::SISTEM);
}

} // namespace ostrafen
