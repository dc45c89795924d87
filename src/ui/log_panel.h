#pragma once
// The live log: any thread queues (message, level) records; the UI thread
// drains the queue every 80 ms and writes every pending record in one pass,
// time-stamped and coloured by level.

#include "engine/collaborators.h"
#include "ui/log_store.h"

#include <QFrame>
#include <QString>
#include <QTextCharFormat>
#include <QTime>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace ostrafen {

class LogView;
class ModernButton;

inline const QString LOG_BASLIK = QStringLiteral("◈  CANLI LOG");
inline const QString LOG_TEMIZLE = QStringLiteral("Temizle");
inline const QString LOG_TEMIZLENDI = QStringLiteral("Log temizlendi.");
inline const QString LOG_BILINMEYEN_IKON = QStringLiteral("•");

// Unbounded queue for any number of producers and the one UI consumer.
// Shared-owned: the log sink handed to background jobs keeps it alive, so a
// job that logs after the panel is gone writes into a queue nobody reads
// instead of freed memory.
class LogQueue {
public:
    void push(LogRecord r);
    // Everything queued so far, oldest first; empties the queue.
    std::deque<LogRecord> take_all();
    bool empty() const;

private:
    mutable std::mutex _mutex;
    std::deque<LogRecord> _records;
};

class LogPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int DRAIN_MS = 80;

    struct LevelStyle {
        QString icon;
        QString icon_tag; // icon_i, icon_b, icon_e, icon_w, icon_s
    };
    // Level -> icon and icon tag; other levels get "•" with icon_i.
    static const std::map<QString, LevelStyle> STYLES;

    explicit LogPanel(QWidget* parent);

    // Queues a record and returns at once; any thread may call it.
    void log(const QString& msg, const QString& tur = LogLevel::BILGI);
    // A log sink holding the queue (not the panel), for code that may run
    // on another thread or outlive the window.
    LogFn sink() const;

    // Writes every pending record now (also what the drain timer runs) and
    // re-arms the drain.
    void _flush();
    // Empties the view, then logs "Log temizlendi." through the queue.
    void _clear();

    // The clock the time stamps are read from; the wall clock by default.
    void set_clock(std::function<QTime()> clock) { _clock = std::move(clock); }

    LogView* text_view() const { return _text; }
    ModernButton* clear_button() const { return _clear_btn; }
    bool drain_pending() const { return _drain.isActive(); }
    const std::shared_ptr<LogQueue>& queue() const { return _queue; }

    // Text formats of the view's tags.
    QTextCharFormat tag(const QString& name) const;

Q_SIGNALS:
    // After every drain: how many records it wrote and how long it took.
    void drained(int records, qint64 nsecs);

private:
    std::shared_ptr<LogQueue> _queue;
    LogView* _text;
    ModernButton* _clear_btn;
    QTimer _drain;
    std::function<QTime()> _clock;
    std::map<QString, QTextCharFormat> _tags;
};

} // namespace ostrafen
