#pragma once
// The main panel on a short window (a laptop at 125 %, a notice line
// above): every platform verdict and a few lines of the live log stay in
// sight. Below COMPACT_BELOW px of window height the panel's margins and
// the title bar, the tab bar, and the platform card's rows and gaps grow
// shorter; wherever the list would not fit in one column beside the log's
// least height, its rows go in two. The card's column never takes more than
// leaves the log its least height: below that the card scrolls.

#include <QObject>

class QBoxLayout;
class QWidget;

namespace ostrafen {

class ListScroll;
class LogPanel;
class PlatformCard;
class TabBar;
class TitleBar;

class PanelFit : public QObject {
    Q_OBJECT
public:
    static constexpr int COMPACT_BELOW = 700;
    // Between the platform card and the log.
    static constexpr int GAP = 8;

    struct Parts {
        QWidget* window;
        TitleBar* title;
        TabBar* tabs;
        QBoxLayout* columns;
        QWidget* right;
        ListScroll* card_scroll;
        PlatformCard* card;
        LogPanel* log;
    };

    explicit PanelFit(const Parts& parts);

    // Applies both rules for the sizes as they are now.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _fit_compact();
    void _fit_columns();

    Parts _p;
};

} // namespace ostrafen
