#pragma once
// What a person would see wrong in a laid-out window: widgets on top of
// their siblings, widgets cut off by their parent, widgets squeezed below
// the least size their content needs, label texts that do not fit and are
// not elided with "…", and scroll areas hiding content without a scroll
// bar. Each finding is one line naming the widget.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

namespace layoutcheck {

inline QString describe(const QWidget* w)
{
    QString path;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        QString part = QString::fromLatin1(p->metaObject()->className());
        if (!p->objectName().isEmpty())
            part += QLatin1Char('#') + p->objectName();
        path = path.isEmpty() ? part : part + QLatin1Char('/') + path;
        if (path.count(QLatin1Char('/')) >= 3)
            break;
    }
    if (const auto* label = qobject_cast<const QLabel*>(w))
        path += QStringLiteral(" \"%1\"").arg(label->text().left(40));
    const QRect g = w->geometry();
    return path + QStringLiteral(" [%1,%2 %3x%4]").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// Content a scroll area moves: parts of it lie outside by design.
inline bool scrolls_its_children(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent) : nullptr;
    return area && area->viewport() == w;
}

inline bool text_fits(const QLabel* label, QString& why)
{
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
        return true;
    if (label->text().endsWith(QChar(0x2026)))
        return true;
    const QSize hint = label->sizeHint();
    if (label->hasHeightForWidth() || label->wordWrap()) {
        const int need = label->heightForWidth(label->width());
        if (need > label->height()) {
            why = QStringLiteral("wrapped text needs %1 px height").arg(need);
            return false;
        }
        return true;
    }
    if (hint.width() > label->width() || hint.height() > label->height()) {
        why = QStringLiteral("text needs %1x%2").arg(hint.width()).arg(hint.height());
        return false;
    }
    return true;
}

inline void check_widget(const QWidget* w, QStringList& problems)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        QString why;
        if (!text_fits(label, why))
            problems << QStringLiteral("text cut: %1 (%2)").arg(describe(w), why);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QSize hint = button->sizeHint();
        if (!button->text().isEmpty() && (hint.width() > w->width() || hint.height() > w->height()))
            problems << QStringLiteral("button text cut: %1 needs %2x%3")
                            .arg(describe(w))
                            .arg(hint.width())
                            .arg(hint.height());
    }
    const QSize least = w->minimumSizeHint();
    const QSizePolicy policy = w->sizePolicy();
    if (least.isValid() && !qobject_cast<const QScrollBar*>(w) &&
        ((least.width() > w->width() && policy.horizontalPolicy() != QSizePolicy::Ignored) ||
         (least.height() > w->height() && policy.verticalPolicy() != QSizePolicy::Ignored)))
        problems << QStringLiteral("squeezed: %1 below %2x%3").arg(describe(w)).arg(least.width()).arg(least.height());

    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w)) {
        const QScrollBar* v = area->verticalScrollBar();
        const QScrollBar* h = area->horizontalScrollBar();
        if (v->maximum() > v->minimum() && !v->isVisible())
            problems << QStringLiteral("hidden content, no vertical scroll bar: %1").arg(describe(w));
        if (h->maximum() > h->minimum() && !h->isVisible())
            problems << QStringLiteral("hidden content, no horizontal scroll bar: %1").arg(describe(w));
    }

    QList<const QWidget*> shown;
    for (const QObject* o : w->children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        if (c && !c->isWindow() && c->isVisible())
            shown << c;
    }
    const bool scrolled = scrolls_its_children(w);
    for (int i = 0; i < shown.size(); ++i) {
        const QRect g = shown[i]->geometry();
        if (!scrolled && !w->rect().contains(g) && !g.isEmpty())
            problems << QStringLiteral("cut off by its parent: %1 in %2x%3")
                            .arg(describe(shown[i]))
                            .arg(w->width())
                            .arg(w->height());
        for (int j = i + 1; j < shown.size(); ++j) {
            if (g.intersects(shown[j]->geometry()))
                problems << QStringLiteral("overlap: %1 and %2").arg(describe(shown[i]), describe(shown[j]));
        }
        check_widget(shown[i], problems);
    }
}

// Every finding in the visible part of `window`.
inline QStringList layout_problems(const QWidget* window)
{
    QStringList problems;
    check_widget(window, problems);
    return problems;
}

// Where `w` lies outside the visible part of a scroll area above it, or of
// the window; empty when all of it is in sight.
inline QString out_of_sight(const QWidget* w)
{
    const QRect own = w->rect();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const auto* area = p->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
        const bool viewport = area && area->viewport() == p;
        if (!viewport && !p->isWindow())
            continue;
        const QRect there(w->mapTo(p, own.topLeft()), own.size());
        if (!p->rect().contains(there))
            return QStringLiteral("at %1,%2 %3x%4 in a view of %5x%6")
                .arg(there.x())
                .arg(there.y())
                .arg(there.width())
                .arg(there.height())
                .arg(p->width())
                .arg(p->height());
    }
    return {};
}

// How many pixels of `w`'s height are in sight: not cut off by a scroll
// area's viewport above it, nor by the window.
inline int height_in_sight(const QWidget* w)
{
    QRect seen = w->rect();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const auto* area = p->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
        if (!(area && area->viewport() == p) && !p->isWindow())
            continue;
        const QPoint at = w->mapTo(p, QPoint(0, 0));
        seen = seen.intersected(p->rect().translated(-at));
    }
    return seen.isEmpty() ? 0 : seen.height();
}

} // namespace layoutcheck
