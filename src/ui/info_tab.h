#pragma once
// The "Bilgi" page: title box with the maker's badge, the project banner,
// three information sections and the legal notice, in a view that scrolls
// vertically with its scroll bar and with the wheel. Static once built.

#include "ui/info_texts.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;

namespace ostrafen {

class KitButton;
class ModernButton;
class RingFrame;
class WheelScroller;
class WrapLabel;

class InfoTab : public QFrame {
    Q_OBJECT
public:
    static constexpr int DESCRIPTION_WRAP = 800;
    static constexpr int BANNER_WRAP = 700;
    static constexpr int ROW_WRAP = 650;
    static constexpr int ROW_LABEL_CHARS = 18;

    // `open_project` opens the project page; the badge and the banner call
    // it once per left press. `problem_report` is the command of the
    // "Sorun raporu…" button.
    InfoTab(QWidget* parent, std::function<void()> open_project, std::function<void()> problem_report = {});

    // Binds the wheel rule on `root` and on every widget beneath it; again
    // on each call, so widgets made since are covered.
    void _bind_info_scroll(QWidget* root);

    QScrollArea* _info_canvas = nullptr;
    // The page's content; its width follows the visible width.
    QFrame* _info_inner = nullptr;
    // The wheel handler of the page.
    WheelScroller* _info_scroll_fn = nullptr;

    // What tests and callers look at.
    QFrame* _title_box = nullptr;
    WrapLabel* _description = nullptr;
    KitButton* _maker_badge = nullptr;
    RingFrame* _banner = nullptr;
    std::vector<QWidget*> _banner_parts; // the banner and everything in it
    KitButton* _banner_link = nullptr;
    QFrame* _report_row = nullptr;
    ModernButton* _report_btn = nullptr;
    std::vector<QFrame*> _sections;
    QFrame* _legal_notice = nullptr;

private:
    void _build_title_box(QWidget* page);
    void _build_banner(QWidget* page);
    void _build_report_row(QWidget* page);
    void _build_legal_notice(QWidget* page);
    QFrame* _info_section(QWidget* page, const QString& title, const QString& icon, const QColor& accent,
                          const QList<InfoText::Item>& items);

    std::function<void()> _open_project;
    std::function<void()> _problem_report;
};

} // namespace ostrafen
