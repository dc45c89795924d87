#pragma once
// The section card every block of the panel sits in: an accent bar, a ringed
// card with a header (marker and title) and a padded body.

#include "ui/kit/palette.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ostrafen {

struct Section {
    QFrame* outer = nullptr;  // the whole card with its accent bar (bg1)
    QFrame* card = nullptr;   // the ringed card under the accent bar
    QFrame* header = nullptr; // QHBoxLayout; widgets added to it sit at the right end
    QFrame* body = nullptr;   // QVBoxLayout with 16 x 14 margins; the caller's content
    QLabel* title = nullptr;
};

// Builds a card at the end of `parent`'s vertical layout (made when `parent`
// has none), followed by a gap of `pady_bottom` px. The title reads
// "{icon}  {title}" with an icon, the title alone without.
Section make_section(QWidget* parent, const QString& title, const QString& icon = QString(),
                     const QColor& accent = C::cyan, int pady_bottom = 12);

// The vertical layout of `parent` that cards are stacked into; made with no
// margins and no spacing when `parent` has no layout yet.
QVBoxLayout* stack_layout(QWidget* parent);

} // namespace ostrafen
