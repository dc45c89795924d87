#pragma once
// A scroll area as tall as its content where the layout has room, and down
// to a given height (a few rows) where it has not; the rest then scrolls
// with a scroll bar in the panel's colours.

#include <QScrollArea>

namespace ostrafen {

class ListScroll : public QScrollArea {
    Q_OBJECT
public:
    ListScroll(QWidget* parent, QWidget* content);

    // The least height the layout may give; the content's own where that is
    // smaller.
    void set_minimum_height(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int _minimum_height = 0;
};

// Scrolls every scroll area above `w`, nearest first, until `w` is in
// sight: a list that scrolls inside a card that scrolls too.
void scroll_into_sight(QWidget* w);

} // namespace ostrafen
