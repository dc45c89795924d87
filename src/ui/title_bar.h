#pragma once
// The window's title bar: the blinking title dot, name, version and maker
// handle at the left; the architecture badge and the project link badge at
// the right.

#include <QFrame>
#include <QTimer>

#include <functional>

class QLabel;

namespace ostrafen {

class KitButton;

inline const QString TITLE_NAME = QStringLiteral("Ostrafen");
inline const QString TITLE_COUNTRY = QStringLiteral("  Türkiye");
inline const QString TITLE_VERSION = QStringLiteral("v4.0");
inline const QString TITLE_SEPARATOR = QStringLiteral("  ·  ");
inline const QString LINK_BADGE_TEXT = QStringLiteral("  GitHub  ");

// The 14 x 14 dot, lit (cyan) or dark (cyan_dark), outlined cyan_dim.
class TitleDot : public QWidget {
    Q_OBJECT
public:
    explicit TitleDot(QWidget* parent);
    void set_lit(bool lit);
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _lit = true;
};

class TitleBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int DOT_BLINK_MS = 1200;

    // `open_project` runs when the maker handle or the link badge is pressed.
    TitleBar(QWidget* parent, const QString& arch, std::function<void()> open_project);

    // One step of the dot's blinking: flips the phase and schedules the
    // next step. Run by its timer; callable directly to step it.
    void _animate_title_dot();

    TitleDot* _title_dot = nullptr;
    bool _title_dot_state = true; // lit

    // The maker handle and the link badge: links to the project page.
    KitButton* maker() const { return _maker; }
    KitButton* link_badge() const { return _link_badge; }
    QLabel* arch_label() const { return _arch_label; }
    bool dot_step_pending() const { return _dot_timer.isActive(); }

    static constexpr int HEIGHT = 70;
    static constexpr int COMPACT_HEIGHT = 50;
    // Shorter on a short window, where the platform verdicts and the log
    // need the room more than the name does.
    void set_compact(bool compact) { setFixedHeight(compact ? COMPACT_HEIGHT : HEIGHT); }

private:
    KitButton* _maker = nullptr;
    KitButton* _link_badge = nullptr;
    QLabel* _arch_label = nullptr;
    QTimer _dot_timer;
};

} // namespace ostrafen
