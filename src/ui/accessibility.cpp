/*
 * Answers Qt's accessibility queries about the panel's widgets. describe() and hide_from_readers()
 * hang a Description on a widget; when Qt later needs an interface for that widget,
 * panel_factory() picks the class that reads it, and returns nullptr for anything else so that Qt
 * goes on to its own factories. Names, states and log offsets are worked out from the live widgets
 * at each query, so no copy has to be kept up to date. Qt caches the interface it gets for an
 * object, so a widget must be described before it is first asked about.
 */
#include "ui/accessibility.h"

#include "engine/collaborators.h"
#include "probe/platform_texts.h"
#include "ui/kit/kit_button.h"
#include "ui/log/log_view.h"
#include "ui/kit/status_led.h"
#include "ui/platform_list.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <map>

namespace ostrafen {

namespace {

// What describe() leaves on a widget, as a child object that goes with it.
class Description : public QObject {
public:
    Description(QWidget* w, QAccessible::Role r, std::function<QString()> n, bool c, bool d = false)
        : QObject(w)
        , role(r)
        , name(std::move(n))
        , controls_only(c)
        , decoration(d)
    {
        // Description has no Q_OBJECT, so findChild() cannot tell its type from a plain QObject.
        // This object name alone identifies it, and no other child of a described widget may carry
        // the same one.
        setObjectName(QStringLiteral("ostrafen_a11y"));
    }
    QAccessible::Role role;
    std::function<QString()> name;
    bool controls_only;
    bool decoration;
};

Description* description_of(QObject* o)
{
    // Direct children only: otherwise a container without a description would pick up the one
    // belonging to a widget nested inside it.
    return o->findChild<Description*>(QStringLiteral("ostrafen_a11y"), Qt::FindDirectChildrenOnly);
}

// A kit button: its role, its name without the icon, a press action, and no
// children (its label is only how it draws its text).
class KitButtonAccessible : public QAccessibleWidget {
public:
    explicit KitButtonAccessible(KitButton* b)
        : QAccessibleWidget(b, b->accessible_role())
    {
    }
    KitButton* button() const { return static_cast<KitButton*>(widget()); }

    // Asked of the button at each query, not taken from the role handed to the base class at
    // construction.
    QAccessible::Role role() const override { return button()->accessible_role(); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // A name set on the widget, for example by explain(), wins over the button's own.
            const QString set = widget()->accessibleName();
            return set.isEmpty() ? button()->name() : set;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A tab: checked means shown.
        if (button()->isCheckable()) {
            s.selectable = true;
            s.selected = button()->isChecked();
        }
        return s;
    }
    // The count, child() and indexOfChild() have to agree, or a reader could walk to a child that
    // does not exist.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override
    {
        // The press action comes first, ahead of those QAccessibleWidget offers.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction()) {
            // A press on a disabled button is dropped, yet still counts as handled, so it is not
            // passed on to the base class.
            if (widget()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {QStringLiteral("Space"), QStringLiteral("Return")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// A widget given a role and a name by describe().
class DescribedAccessible : public QAccessibleWidget {
public:
    DescribedAccessible(QWidget* w, Description* d)
        : QAccessibleWidget(w, d->role)
        , _d(d)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        // A description made by hide_from_readers() has no name function; calling the empty
        // std::function would throw, so such a widget falls back to Qt's own name.
        if (t == QAccessible::Name && _d && _d->name)
            return _d->name();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Not shown is what screen readers skip.
        if (_d && _d->decoration)
            s.invisible = true;
        // A platform row takes the focus through its list's arrow keys.
        if (const auto* list = qobject_cast<const PlatformList*>(widget()->parentWidget())) {
            s.focusable = true;
            // The list holds the keyboard focus, not the row, so the list is asked which row
            // counts as focused. Only direct children of a PlatformList get this treatment.
            s.focused = list->row_has_focus(widget());
        }
        return s;
    }
    QAccessibleInterface* focusChild() const override
    {
        if (const auto* list = qobject_cast<const PlatformList*>(widget())) {
            // The counterpart of the focused state above: while the list has the focus, its
            // current row is reported as the focused child. Without a current row the base class
            // answers.
            if (list->hasFocus() && list->current_row())
                return QAccessible::queryAccessibleInterface(list->current_row());
        }
        return QAccessibleWidget::focusChild();
    }
    int childCount() const override
    {
        // With controls_only, this, child() and indexOfChild() all go through controls(), which
        // keeps count and indexes consistent. The list is rebuilt at each call, so buttons added
        // or removed later are taken into account.
        return _d && _d->controls_only ? int(controls().size()) : QAccessibleWidget::childCount();
    }
    QAccessibleInterface* child(int index) const override
    {
        if (!_d || !_d->controls_only)
            return QAccessibleWidget::child(index);
        const QList<KitButton*> c = controls();
        return index >= 0 && index < c.size() ? QAccessible::queryAccessibleInterface(c.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!_d || !_d->controls_only)
            return QAccessibleWidget::indexOfChild(child);
        // A null child or one that is not a KitButton casts to null, which is never in the list,
        // so the result is -1.
        return int(controls().indexOf(qobject_cast<KitButton*>(child ? child->object() : nullptr)));
    }

private:
    QList<KitButton*> controls() const
    {
        QList<KitButton*> out;
        for (KitButton* b : widget()->findChildren<KitButton*>()) {
            // The search is recursive, so buttons inside nested frames count as direct children
            // too. Those that are windows of their own are left out.
            if (!b->isWindow())
                out << b;
        }
        return out;
    }
    // The Description belongs to the widget, not to this interface. Once it is gone the pointer
    // reads null, and each method then falls back to the base class.
    QPointer<Description> _d;
};

// The live log: read-only text over all its lines, one line per record
// (a record with line breaks is several), lines joined by "\n".
class LogViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LogViewAccessible(LogView* v)
        : QAccessibleWidget(v, QAccessible::EditableText, a11y::CANLI_LOG)
    {
    }
    LogView* view() const { return static_cast<LogView*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the text interface is the second base class, so its address differs
        // from that of `this`, and a void* cannot be adjusted afterwards.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return a11y::CANLI_LOG;
        return QAccessibleWidget::text(t);
    }
    // Scroll bars are not part of the text.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    int offset_of(const LogView::Pos& p) const
    {
        qsizetype off = 0;
        for (qsizetype i = 0; i < p.line && i < view()->line_count(); ++i)
            off += view()->line_text(i).size() + 1;
        return int(off + p.col);
    }
    LogView::Pos pos_of(int offset) const
    {
        qsizetype rest = std::max(0, offset);
        const qsizetype n = view()->line_count();
        for (qsizetype i = 0; i < n; ++i) {
            const qsizetype len = view()->line_text(i).size();
            if (rest <= len)
                return {i, rest};
            rest -= len + 1;
        }
        // An offset past the end lands at the end of the last line; an empty log gives a default
        // position.
        return n ? LogView::Pos{n - 1, view()->line_text(n - 1).size()} : LogView::Pos{};
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        const auto [from, to] = view()->selection();
        // The view has one selection, so only index 0 can have a range. Otherwise both ends stay
        // 0.
        if (index == 0 && !(from == to)) {
            *start = offset_of(from);
            *end = offset_of(to);
        }
    }
    int selectionCount() const override
    {
        const auto [from, to] = view()->selection();
        return from == to ? 0 : 1;
    }
    // Replaces the current selection, since there is room for just one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Collapses the selection onto the cursor, which selectionCount() then reports as 0.
    void removeSelection(int) override { view()->set_selection(view()->cursor_pos(), view()->cursor_pos()); }
    void setSelection(int, int start, int end) override { view()->set_selection(pos_of(start), pos_of(end)); }
    int cursorPosition() const override { return offset_of(view()->cursor_pos()); }
    void setCursorPosition(int position) override
    {
        const LogView::Pos p = pos_of(position);
        view()->set_selection(p, p);
    }
    QString text(int start, int end) const override
    {
        QString all;
        for (qsizetype i = 0; i < view()->line_count(); ++i) {
            if (i)
                all += QLatin1Char('\n');
            all += view()->line_text(i);
        }
        // `end` is exclusive: from "ab\ncde", the range 1 to 4 gives "b\nc". An end at or before
        // the start gives an empty string.
        return all.mid(start, std::max(0, end - start));
    }
    int characterCount() const override
    {
        const qsizetype n = view()->line_count();
        // One separator fewer than there are lines, matching the joined text: "ab" and "cde" make
        // 1 + 2 + 3 = 6. The check keeps an empty log at 0 instead of -1.
        qsizetype count = n ? n - 1 : 0;
        for (qsizetype i = 0; i < n; ++i)
            count += view()->line_text(i).size();
        return int(count);
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint& point) const override
    {
        // Accessibility passes screen coordinates, while pos_at() is given viewport ones. A point
        // outside the viewport has no offset and gives -1.
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local))
            return -1;
        return offset_of(view()->pos_at(local));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = offset;
        *end = offset;
        return {};
    }
};

QAccessibleInterface* panel_factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (auto* b = qobject_cast<KitButton*>(w))
        return new KitButtonAccessible(b);
    if (auto* v = qobject_cast<LogView*>(w))
        return new LogViewAccessible(v);
    // Checked last, so a Description placed on a kit button or on the log view is not consulted.
    if (Description* d = description_of(w))
        return new DescribedAccessible(w, d);
    return nullptr;
}

} // namespace

void install_accessibility()
{
    // The static's initialiser runs once, so each entry point below can call this freely.
    static const bool installed = [] {
        QAccessible::installFactory(panel_factory);
        return true;
    }();
    (void)installed;
}

void describe(QWidget* w, QAccessible::Role role, std::function<QString()> name, bool controls_only)
{
    install_accessibility();
    // Not leaked: `w` is the parent and deletes it. `name` runs at every query for as long as the
    // widget lives, so whatever it captures must last that long or be checked. Describe a widget
    // once, since a second call adds another Description and does not replace the first.
    new Description(w, role, std::move(name), controls_only);
}

void hide_from_readers(QWidget* w)
{
    install_accessibility();
    new Description(w, QAccessible::Graphic, {}, false, true);
}

void explain(QWidget* w, const QString& name, const QString& tip)
{
    install_accessibility();
    // An empty name leaves the one already set untouched, whereas the tip is always overwritten.
    if (!name.isEmpty())
        w->setAccessibleName(name);
    w->setToolTip(tip);
    w->setAccessibleDescription(tip);
}

void name_changed(QObject* o)
{
    // Skips building an event when no assistive technology is listening.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent e(o, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

QString lamp_name(const QString& durum)
{
    static const std::map<QString, QString> words = {
        {ServiceState::RUNNING, a11y::LAMBA_CALISIYOR},       {ServiceState::STOPPED, a11y::LAMBA_DURDURULDU},
        {ServiceState::STARTING, a11y::LAMBA_BASLATILIYOR},   {ServiceState::STOPPING, a11y::LAMBA_DURDURULUYOR},
        {ServiceState::NOT_INSTALLED, a11y::LAMBA_KURULU_DEGIL}, {ServiceState::UNKNOWN, a11y::LAMBA_BILINMIYOR},
    };
    // Empty means that no state has arrived yet, which is worded differently from a state missing
    // from the map; that one reads as unknown.
    if (durum.isEmpty())
        return a11y::LAMBA.arg(a11y::LAMBA_ILK);
    const auto it = words.find(durum);
    return a11y::LAMBA.arg(it != words.end() ? it->second : a11y::LAMBA_BILINMIYOR);
}

void describe_lamp(StatusLED* led)
{
    // The raw pointer is fine to capture, because the closure belongs to a child of this same lamp
    // and goes with it.
    describe(led, QAccessible::Indicator, [led] { return lamp_name(led->status()); });
}

QString platform_row_name(const QString& name, const QString& result)
{
    // Removes a leading mark only if it is a single non-alphanumeric character followed by a
    // space, with text after it: "✓ Erişilebilir" becomes "Erişilebilir", while "Erişilebilir"
    // stays whole.
    QString verdict = result;
    if (verdict == PlatformText::RESULT_NONE)
        verdict = a11y::SONUC_YOK;
    else if (verdict.size() > 2 && !verdict.at(0).isLetterOrNumber() && verdict.at(1) == QLatin1Char(' '))
        verdict.remove(0, 2); // the mark before the words
    // Both values go into one arg() call, so a "%2" inside a platform's name is not taken for a
    // placeholder.
    return a11y::PLATFORM_SATIRI.arg(name, verdict);
}

void describe_platform_row(QWidget* row, QLabel* name, QLabel* result)
{
    describe(row, QAccessible::ListItem,
             [name = QPointer<QLabel>(name), result = QPointer<QLabel>(result)] {
                 // The labels may be deleted before the row, hence the QPointers; the name is then
                 // empty.
                 return name && result ? platform_row_name(name->text(), result->text()) : QString();
             },
             true);
}

} // namespace ostrafen
