#pragma once
// The "Platform Erişim Testi" card: the platform list with a result per row,
// the custom-server bar, the two advice labels and the test button. Tests
// run on a background job over a copy of the list; their results come back
// to the UI thread and are logged there.

#include "engine/collaborators.h"
#include "probe/platforms.h"
#include "probe/reachability.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace ostrafen {

class KitButton;
class ListScroll;
class PlatformList;
class ModernButton;
class RefusalNotice;
class TestSummaryLabel;
class UiHandoff;
class WrapLabel;

class PlatformCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int NAME_WIDTH_CHARS = 16;
    static constexpr int ADVICE_WRAP = 220;
    static constexpr int MIN_VISIBLE_ROWS = 3;
    // A row's padding above and below its text; less where the window is short.
    static constexpr int ROW_PAD_Y = 7;
    static constexpr int COMPACT_ROW_PAD_Y = 4;
    static constexpr int ENTRY_MIN_CHARS = 24;

    // One drawn row of the list.
    struct Row {
        QFrame* frame = nullptr;
        QLabel* name = nullptr;
        QLabel* result = nullptr;
        KitButton* remove = nullptr; // custom rows only
    };

    // `connect` opens one test run per press (on the UI thread); its probes
    // run on the test's threads. An empty one reports every entry
    // unreachable. `log` is called
    // on the UI thread only and never while the card is built.
    PlatformCard(QWidget* parent, Connector connect, LogFn log);
    ~PlatformCard() override;

    // The list as it stands: default entries, then custom ones.
    QList<PlatformEntry> platforms() const;

    // Destroys every row and draws the list again, every result "—".
    void _rebuild_platform_rows();
    // Reads the entry field and adds a custom entry (Ekle, Return).
    void _add_custom_platform();
    // Starts a test over a copy of the list; returns at once. Refused when
    // the guard says so (it logs why).
    void _platform_test();
    void set_test_guard(std::function<bool()> refuse) { _test_guard = std::move(refuse); }
    // Shows, on the UI thread, the results of one test.
    void _update(const ReachResults& results);
    // Says under the advice, which keeps the rules' words, what the mode
    // finder measured: the mode it found (`isim`), or none (empty).
    void show_finder_result(const QString& isim);

    // After the engine started or stopped: the results shown are from
    // before it, greyed and marked so, and the button offers a new test.
    // Nothing to mark before a first test or while one runs.
    void mark_results_stale();
    bool results_stale() const { return _stale; }
    // The last test as plain text (test_report_text), for a problem report;
    // empty before the first.
    QString last_test_text() const;

    // True from a test's start until its results are shown; a second test
    // is refused meanwhile, so no two runs overlap.
    bool test_running() const { return _testing; }
    // The test button's text without its icon, as the card shows it now.
    QString test_button_label() const;
    // Places `w` under the test button, as wide as it, 6 px below it. Where
    // the card has too little room, `w` keeps `least_height` px in sight and
    // scrolls the rest, before the platform list gives up a row.
    void add_below_test_button(QWidget* w, int least_height);

    // The card for a short window: shorter rows and gaps.
    void set_compact(bool compact);
    bool compact() const { return _compact; }
    // Lays the rows in one column where the card, so drawn, is at most
    // `room` px tall, else in two.
    void fit_to_height(int room);
    // The list's height for every row in `columns` columns.
    int list_height(int columns) const;

    // Text colour of the entry field: txt_lo while it shows the hint.
    QColor entry_color() const { return _entry_fg; }
    // True while the field shows the hint rather than something typed.
    bool showing_hint() const;

    // The custom servers, each as it would be typed again (for the settings
    // file), and their restoring at start: texts that no longer read as a
    // server, or repeat one, are left out. Restoring emits nothing.
    QStringList custom_server_texts() const;
    void set_custom_servers(const QStringList& texts);

    // Why the last "Ekle" was refused, shown by the field for a few seconds.
    RefusalNotice* field_notice() const { return _field_notice; }

    QList<PlatformEntry> _default_platforms;
    QList<PlatformEntry> _extra_platforms;
    std::map<QString, QLabel*> _platform_result_labels;
    // The custom-server entry field; its text is what "Ekle" reads.
    QLineEdit* _custom_url_var = nullptr;
    ModernButton* _custom_add_btn = nullptr;
    WrapLabel* _platform_suggest_kalici = nullptr;
    WrapLabel* _platform_suggest_tek = nullptr;
    // What the mode finder measured, under the advice.
    WrapLabel* _finder_note = nullptr;
    TestSummaryLabel* _summary = nullptr;
    ModernButton* _platform_test_btn = nullptr;
    PlatformList* _platform_list = nullptr;
    ListScroll* _platform_scroll = nullptr;
    std::vector<Row> _rows;

Q_SIGNALS:
    // A test's results have been shown (UI thread).
    void test_finished(const ostrafen::ReachResults& results);
    // The user added or removed a custom server.
    void custom_servers_changed();
    // The rows were drawn afresh (their remove buttons are new).
    void rows_drawn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build_custom_bar(QWidget* parent, QVBoxLayout* body);
    void _build_advice_bar(QWidget* parent, QVBoxLayout* body);
    void _draw_row(const PlatformEntry& entry, int index);
    void _remove_custom_platform(const QString& name);
    void _set_entry_color(const QColor& fg);
    void _apply_spacing();
    // The list's least height: every default row in two columns, else a few.
    void _update_least_height();
    // Sets a row's result label and remembers it, so a redraw of the rows
    // (a custom server added or removed) shows it again.
    void _show_result(const QString& name, const QString& text, const QColor& fg);

    Connector _connect;
    LogFn _log;
    std::function<bool()> _test_guard;
    std::shared_ptr<UiHandoff> _handoff;
    QColor _entry_fg;
    QVBoxLayout* _body = nullptr;
    bool _compact = false;
    ListScroll* _below_test = nullptr;
    bool _testing = false;
    bool _tested = false; // a test's results have been shown
    bool _stale = false;  // ... and the engine started or stopped since
    ReachResults _last_results;
    bool _showing_hint = true;
    RefusalNotice* _field_notice = nullptr;
    // What each row's result label shows, by name.
    std::map<QString, std::pair<QString, QColor>> _shown_results;
};

} // namespace ostrafen
