#pragma once
// The main panel on a short window (a laptop at 125 %, a notice line
// above): every platform verdict and a few lines of the live log stay in
// sight. Below COMPACT_BELOW px of window height the panel's margins and
// the platform card's rows and gaps grow shorter; wherever the list would
// not fit in one column beside the log's least height, its rows go in two.

#include <QObject>

class QBoxLayout;
class QWidget;

namespace ostrafen {

class LogPanel;
class PlatformCard;

class PanelFit : public QObject {
    Q_OBJECT
public:
    static constexpr int COMPACT_BELOW = 700;
    // Between the platform card and the log.
    static constexpr int GAP = 8;

    PanelFit(QWidget* window, QBoxLayout* columns, QWidget* right, PlatformCard* card, LogPanel* log);

    // Applies both rules for the sizes as they are now.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _fit_compact();
    void _fit_columns();

    QWidget* _window;
    QBoxLayout* _columns;
    QWidget* _right;
    PlatformCard* _card;
    LogPanel* _log;
};

} // namespace ostrafen
