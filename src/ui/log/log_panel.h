#pragma once
// The live log: any thread queues (message, level) records; the UI thread
// drains the queue and writes them, time-stamped and coloured by level. A
// drain writes until its time budget is spent and leaves the rest for the
// next drain, which then comes at once; otherwise the next one comes after
// the 80 ms cadence. However many records a flood brings, the window stays
// answering between two drains.

#include "engine/collaborators.h"
#include "ui/log/log_queue.h"
#include "ui/save_text.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTime>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>

namespace ostrafen {

class LogView;
class ModernButton;

inline const QString LOG_BASLIK = QStringLiteral("◈  CANLI LOG");
inline const QString LOG_TEMIZLE = QStringLiteral("Temizle");
inline const QString LOG_TEMIZLENDI = QStringLiteral("Log temizlendi.");
inline const QString LOG_BILINMEYEN_IKON = QStringLiteral("•");
inline const QString LOG_KOPYALA = QStringLiteral("Kopyala");
inline const QString LOG_KAYDET = QStringLiteral("Kaydet…");
inline const QString LOG_EN_YENI = QStringLiteral("En yeni");
inline const QString LOG_EN_YENI_IKON = QStringLiteral("↓");
inline const QString LOG_EN_YENI_IPUCU = QStringLiteral("Logun sonuna gider ve yeni satırları izlemeyi sürdürür.");
// %1 the number of lines.
inline const QString LOG_KOPYALANDI = QStringLiteral("Log panoya kopyalandı (%1 satır).");
inline const QString LOG_KAYDET_BASLIGI = QStringLiteral("Logu Kaydet");
inline const QString LOG_DOSYA_ADI = QStringLiteral("ostrafen-log");
// %1 the file's path; %2 why it could not be written.
inline const QString LOG_KAYDEDILDI = QStringLiteral("Log kaydedildi: %1");
inline const QString LOG_KAYDEDILEMEDI = QStringLiteral("Log kaydedilemedi: %1 — %2");

class LogPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int DRAIN_MS = 80;
    // What one drain may spend writing; laying out and painting the lines
    // on screen come on top.
    static constexpr int DRAIN_BUDGET_MS = 10;
    // Records (and bytes of text) written between two looks at the clock.
    static constexpr std::size_t DRAIN_STEP = 64;
    static constexpr qsizetype DRAIN_STEP_BYTES = 64 * 1024;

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

    // One drain (what the drain timer runs): writes pending records, oldest
    // first, until the budget is spent, and re-arms the drain: at once when
    // records are left over, else after DRAIN_MS. The view follows the new
    // lines when it showed the end, and keeps its place when the user has
    // scrolled up.
    void _flush();
    // Puts the whole log on the clipboard as text.
    void _kopyala();
    // Asks where, then saves the whole log there as UTF-8 text.
    void _kaydet();
    // Back to the newest line; the view follows new lines again.
    void _en_yeni();
    // Where "Kaydet…" asks to save; unset, it saves nothing.
    void set_ask_save_path(AskSavePath ask) { _ask_save_path = std::move(ask); }

    // Empties the view, then logs "Log temizlendi." through the queue.
    // During a drain that left records over, those and the queued ones go
    // too: the user asked for an empty log in the middle of a flood.
    void _clear();

    // The clock the time stamps are read from; the wall clock by default.
    void set_clock(std::function<QTime()> clock) { _clock = std::move(clock); }
    // The monotonic clock, in ns, a drain's budget is measured with.
    void set_budget_clock(std::function<qint64()> ns) { _budget_clock = std::move(ns); }

    LogView* text_view() const { return _text; }
    ModernButton* clear_button() const { return _clear_btn; }
    ModernButton* copy_button() const { return _copy_btn; }
    ModernButton* save_button() const { return _save_btn; }
    // Shown only while the user has scrolled up from the newest line.
    ModernButton* newest_button() const { return _newest_btn; }
    // The panel's controls in reading order.
    QList<QWidget*> controls() const;
    bool drain_pending() const { return _drain.isActive(); }
    // The last drain spent its budget with records left: the next is due at once.
    bool draining() const { return _draining; }
    int drain_interval() const { return _drain.interval(); }
    const std::shared_ptr<LogQueue>& queue() const { return _queue; }

    // Text formats of the view's tags.
    QTextCharFormat tag(const QString& name) const;

Q_SIGNALS:
    // After every drain: how many records it wrote and how long it took.
    void drained(int records, qint64 nsecs);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _update_newest();

    std::shared_ptr<LogQueue> _queue;
    // Records taken off the queue that a drain has not written yet.
    LogBatch _backlog;
    bool _draining = false;
    bool _drained_once = false;
    LogView* _text;
    ModernButton* _clear_btn;
    ModernButton* _copy_btn;
    ModernButton* _save_btn;
    ModernButton* _newest_btn;
    AskSavePath _ask_save_path;
    QTimer _drain;
    std::function<QTime()> _clock;
    std::function<qint64()> _budget_clock;
    std::map<QString, QTextCharFormat> _tags;
};

} // namespace ostrafen
