#pragma once
// A page that fills its view wherever the view is at least the page's least
// size, and scrolls (with scroll bars in the panel's colours) where the view
// is smaller: the page then keeps that least size instead of squeezing its
// content on top of itself.

#include <QScrollArea>

namespace ostrafen {

class PageScroll : public QScrollArea {
    Q_OBJECT
public:
    PageScroll(QWidget* parent, QWidget* page);

    // The page's size for a view of `view` (without scroll bars) and a bar
    // `bar` px thick: the view, grown to `least` where it is smaller, less a
    // bar across wherever the other side needs one.
    static QSize page_size(QSize view, QSize least, int bar);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _fit_page();
};

} // namespace ostrafen
