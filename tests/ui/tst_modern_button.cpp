/*
 * Checks ModernButton from outside: its text, the colours it reports and paints, how it answers
 * pointer, keyboard and focus, and what it tells a screen reader. Most tests use one fixture, a
 * plain window with a single button whose command counts its runs. Events are either sent straight
 * to a widget or delivered through the native window, where Qt itself picks the widget under the
 * pointer. Tests that depend on that choice show the window first, since an unexposed window gives
 * no reliable delivery.
 */
#include "ui/kit/modern_button.h"
#include "ui/kit/palette.h"
#include "ui_test_util.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

using namespace ostrafen;
using namespace ostrafen::testing;

namespace {

// Turns a palette name into its colour, so the table of looks can stay a table of plain names.
QColor pal(const char* name)
{
    return C::named(QString::fromLatin1(name));
}

// The command captures this, so a fixture has to stay where it was built and must not be copied.
// The window is declared before the button because the button's constructor needs it as parent;
// the window also deletes the button.
struct Fixture {
    QWidget window;
    int runs = 0;
    ModernButton* button;

    explicit Fixture(const QString& style = QStringLiteral("primary"))
        : button(new ModernButton(&window, QStringLiteral("Başlat"), [this] { ++runs; }, style,
                                  QStringLiteral("▶")))
    {
        // The offset leaves free window area around the button; the hover test uses the point (2,
        // 2) as "outside".
        button->move(10, 10);
        // No layout manages the window, so the button keeps whatever size it gets here.
        button->resize(button->sizeHint());
        window.resize(300, 100);
    }
};

} // namespace

class TestModernButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void label_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("shown");
        // Two spaces separate icon and text. Without an icon the spaces go too, as the next row
        // expects.
        QTest::newRow("icon") << "Başlat" << "▶" << "▶  Başlat";
        QTest::newRow("no icon") << "Temizle" << QString() << "Temizle";
        QTest::newRow("stop") << "Servisi Durdur" << "■" << "■  Servisi Durdur";
    }
    void label_text()
    {
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(QString, shown);
        QWidget w;
        ModernButton b(&w, text, {}, QStringLiteral("ghost"), icon);
        QCOMPARE(b.text(), shown);
    }

    void set_text_without_icon_drops_the_old_icon()
    {
        Fixture f;
        QCOMPARE(f.button->text(), QStringLiteral("▶  Başlat"));
        // Leaving out the icon argument means "no icon", not "keep the old one"; callers must pass
        // the icon again with each new text.
        f.button->set_text(QStringLiteral("Başlat"));
        QCOMPARE(f.button->text(), QStringLiteral("Başlat"));
        f.button->set_text(QStringLiteral("Test Ediliyor…"), QStringLiteral("⟳"));
        QCOMPARE(f.button->text(), QStringLiteral("⟳  Test Ediliyor…"));
    }

    // Normal and hover look of every style, as the palette names say.
    void looks_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QColor>("bg");
        QTest::addColumn<QColor>("fg");
        QTest::addColumn<QColor>("ring");
        QTest::addColumn<QColor>("hover_bg");
        QTest::addColumn<QColor>("hover_ring");
        const auto row = [&](const char* tag, const char* style, const char* bg, const char* fg, const char* ring,
                             const char* hbg, const char* hring) {
            QTest::newRow(tag) << QString::fromUtf8(style) << pal(bg) << pal(fg) << pal(ring) << pal(hbg)
                               << pal(hring);
        };
        row("primary", "primary", "cyan_dark", "cyan", "cyan_dim", "cyan_dark", "cyan");
        row("success", "success", "green_dark", "green", "green_dim", "green_dark", "green");
        row("danger", "danger", "red_dark", "red", "red_dim", "red_dark", "red");
        row("amber", "amber", "amber_dark", "amber", "amber_dim", "amber_dark", "amber");
        row("purple", "purple", "purple_dark", "purple", "purple_dim", "purple_dark", "purple");
        row("ghost", "ghost", "bg2", "txt_mid", "border", "bg4", "border2");
        // A style name that is not known falls back to ghost instead of failing, and so does an
        // empty one.
        row("unknown is ghost", "turquoise", "bg2", "txt_mid", "border", "bg4", "border2");
        row("empty is ghost", "", "bg2", "txt_mid", "border", "bg4", "border2");
    }
    void looks()
    {
        QFETCH(QString, style);
        QFETCH(QColor, bg);
        QFETCH(QColor, fg);
        QFETCH(QColor, ring);
        QFETCH(QColor, hover_bg);
        QFETCH(QColor, hover_ring);
        Fixture f(style);
        ModernButton* b = f.button;
        QCOMPARE(b->ring_color(), ring);
        QCOMPARE(b->bg_color(), bg);
        QCOMPARE(b->fg_color(), fg);
        // The text is drawn by the child label, so the foreground must also have reached that
        // label's own palette.
        QCOMPARE(b->label()->palette().color(QPalette::WindowText), fg);
        // What is painted: the ring at the edge, the background inside.
        f.window.show();
        // The ring is one pixel wide, so (0, 0) lies on it. (3, 3) lies inside the ring but still
        // in the label's margin, where no glyph can change the colour.
        QCOMPARE(pixel(b, QPoint(0, 0)), ring);
        QCOMPARE(pixel(b, QPoint(3, 3)), bg);

        send_enter(b);
        QCOMPARE(b->ring_color(), hover_ring);
        QCOMPARE(b->bg_color(), hover_bg);
        QCOMPARE(b->fg_color(), fg); // text colour never changes
        QCOMPARE(pixel(b, QPoint(0, 0)), hover_ring);
        QCOMPARE(pixel(b, QPoint(3, 3)), hover_bg);

        send_leave(b);
        QCOMPARE(b->ring_color(), ring);
        QCOMPARE(b->bg_color(), bg);
    }

    void pointer_over_ring_and_text_keeps_the_hover_look()
    {
        // Real pointer moves: from outside onto the ring, over the text and
        // back onto the ring the button stays hovered; off it, it does not.
        Fixture f(QStringLiteral("ghost"));
        ModernButton* b = f.button;
        f.window.show();
        // Pointer moves go through the native window, which has to be on screen before Qt can
        // derive enter and leave events from them.
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QWindow* win = f.window.windowHandle();
        // Moves are given in window coordinates, so points on the button are mapped first.
        const auto at = [b](QPoint p) { return b->mapTo(b->window(), p); };
        // Starting outside makes the next move a real entry into the button.
        QTest::mouseMove(win, QPoint(2, 2));
        QCOMPARE(b->bg_color(), C::bg2);
        // The middle point lies over the label, a child widget. Moving onto a child must not end
        // the hover, and neither must the step back onto the ring at the right edge.
        for (const QPoint p : {QPoint(0, 0), b->label()->geometry().center(), QPoint(b->width() - 1, 1)}) {
            QTest::mouseMove(win, at(p));
            QCOMPARE(b->ring_color(), C::border2);
            QCOMPARE(b->bg_color(), C::bg4);
        }
        QTest::mouseMove(win, QPoint(2, 2));
        QCOMPARE(b->ring_color(), C::border);
        QCOMPARE(b->bg_color(), C::bg2);
    }

    void press_data()
    {
        QTest::addColumn<QString>("layer");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("runs");
        // Three layers times three mouse buttons; only the left button runs the command, wherever
        // it lands.
        for (const char* layer : {"label", "padding", "ring"}) {
            QTest::addRow("%s left", layer) << QString::fromLatin1(layer) << Qt::LeftButton << 1;
            QTest::addRow("%s right", layer) << QString::fromLatin1(layer) << Qt::RightButton << 0;
            QTest::addRow("%s middle", layer) << QString::fromLatin1(layer) << Qt::MiddleButton << 0;
        }
    }
    void press()
    {
        QFETCH(QString, layer);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, runs);
        Fixture f;
        // The event goes to the named widget itself, with no search for a child under the pointer.
        // "padding" and "ring" therefore both press the button directly and differ only in the
        // position.
        QWidget* target = layer == QLatin1String("label") ? static_cast<QWidget*>(f.button->label())
                                                          : static_cast<QWidget*>(f.button);
        const QPoint at = layer == QLatin1String("ring") ? QPoint(0, 0) : QPoint(4, 4);
        QTest::mousePress(target, button, {}, at);
        QCOMPARE(f.runs, runs); // acts on the press...
        QTest::mouseRelease(target, button, {}, at);
        QCOMPARE(f.runs, runs); // ...and never on the release
    }

    void press_through_the_window_hits_one_layer_once_data()
    {
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("ring pixel") << QPoint(0, 0);
        // The button's size is not known while the table is built, so a negative offset stands for
        // the centre and is resolved in the test.
        QTest::newRow("centre") << QPoint(-1, -1);
    }
    void press_through_the_window_hits_one_layer_once()
    {
        // Delivered as a real window press, so Qt picks the layer under the
        // pointer and would hand an unhandled press on to the parents.
        QFETCH(QPoint, offset);
        Fixture f;
        f.window.show();
        QApplication::processEvents();
        QVERIFY(f.window.windowHandle()->isExposed());
        const QPoint local = offset.x() < 0 ? f.button->rect().center() : offset;
        const QPoint at = f.button->mapTo(&f.window, local);
        QTest::mousePress(f.window.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(f.window.windowHandle(), Qt::LeftButton, {}, at);
        // The label and the button can both take a press. If the label handled it and also let it
        // travel on to its parent, the count would be 2.
        QCOMPARE(f.runs, 1);
    }

    void double_click_is_two_presses()
    {
        // The window turns the second press into a double-click event.
        Fixture f;
        f.window.show();
        QApplication::processEvents();
        const QPoint at = f.button->mapTo(&f.window, f.button->rect().center());
        QTest::mouseDClick(f.window.windowHandle(), Qt::LeftButton, {}, at);
        // The second press arrives as a different event type; a button that handled plain presses
        // only would stop at 1.
        QCOMPARE(f.runs, 2);
    }

    void set_style_while_hovered_shows_the_normal_look()
    {
        Fixture f(QStringLiteral("success"));
        ModernButton* b = f.button;
        send_enter(b);
        QCOMPARE(b->ring_color(), C::green);

        b->set_text(QStringLiteral("Servisi Durdur"), QStringLiteral("■"));
        // The pointer is still over the button here, yet the style change goes back to the normal
        // look: red_dim, not the hover colour red. The hover look returns with the next enter
        // event, which is why a leave and an enter follow.
        b->set_style(QStringLiteral("danger"));
        QCOMPARE(b->ring_color(), C::red_dim);
        QCOMPARE(b->bg_color(), C::red_dark);
        QCOMPARE(b->fg_color(), C::red);
        QCOMPARE(b->label()->palette().color(QPalette::WindowText), C::red);
        QCOMPARE(b->text(), QStringLiteral("■  Servisi Durdur")); // text kept

        send_leave(b);
        send_enter(b);
        QCOMPARE(b->ring_color(), C::red);
        QCOMPARE(b->bg_color(), C::red_dark);

        // The action is kept across a style change.
        QTest::mousePress(b->label(), Qt::LeftButton);
        QCOMPARE(f.runs, 1);
    }

    void set_style_unknown_gives_ghost()
    {
        Fixture f(QStringLiteral("danger"));
        f.button->set_style(QStringLiteral("nope"));
        QCOMPARE(f.button->ring_color(), C::border);
        QCOMPARE(f.button->bg_color(), C::bg2);
        QCOMPARE(f.button->fg_color(), C::txt_mid);
        send_enter(f.button);
        QCOMPARE(f.button->bg_color(), C::bg4);
    }

    void without_command_a_press_does_nothing()
    {
        QWidget w;
        ModernButton b(&w, QStringLiteral("x"));
        QVERIFY(!b.has_command());
        QTest::mousePress(b.label(), Qt::LeftButton);
        // The ring shows the normal look, since no enter event was sent; a press alone does not
        // change the colours.
        QCOMPARE(b.ring_color(), C::cyan_dim); // default style primary
    }

    // Reached by Tab only: a click leaves the focus where it was.
    void focus_by_tab_only()
    {
        Fixture f;
        QCOMPARE(f.button->focusPolicy(), Qt::TabFocus);
        // The label covers most of the button, so it must refuse focus as well, or a click on the
        // text could take it.
        QCOMPARE(f.button->label()->focusPolicy(), Qt::NoFocus);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("runs");
        QTest::newRow("space") << int(Qt::Key_Space) << 0 << true << false << 1;
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << true << false << 1;
        // The keypad's Enter carries a modifier flag of its own. A check for "no modifiers at all"
        // would reject it, so this flag has to pass while Ctrl, below, blocks the key.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << false << 1;
        // A held key repeats its press; a toggle (the finder, the service)
        // would otherwise start, stop and start again.
        QTest::newRow("space held") << int(Qt::Key_Space) << 0 << true << true << 1;
        QTest::newRow("return held") << int(Qt::Key_Return) << 0 << true << true << 1;
        QTest::newRow("keypad enter held") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << true << 1;
        QTest::newRow("letter") << int(Qt::Key_A) << 0 << true << false << 0;
        QTest::newRow("ctrl+space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << true << false << 0;
        // A disabled button must ignore its keys even when the event is sent straight to it.
        QTest::newRow("space, disabled") << int(Qt::Key_Space) << 0 << false << false << 0;
        QTest::newRow("return, disabled") << int(Qt::Key_Return) << 0 << false << false << 0;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, enabled);
        QFETCH(bool, held);
        QFETCH(int, runs);
        Fixture f;
        f.window.show();
        f.button->setEnabled(enabled);
        QTest::keyPress(f.button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (held) {
            // What the system sends while the key stays down.
            for (int i = 0; i < 3; ++i) {
                // The last argument marks the event as an auto-repeat, the only thing that tells
                // it from a fresh press.
                QKeyEvent repeat(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), true);
                QApplication::sendEvent(f.button, &repeat);
            }
        }
        // Checked before the release as well, so a button that acts on key release would fail
        // here.
        QCOMPARE(f.runs, runs); // at the key press...
        QTest::keyRelease(f.button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.runs, runs); // ...once
    }

    void disabled_takes_no_press()
    {
        Fixture f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.button->setEnabled(false);
        // Two routes: a press through the window, where Qt finds the target, and one sent straight
        // to the label. Disabling the button disables its child label too, so neither may run the
        // command.
        QTest::mousePress(f.window.windowHandle(), Qt::LeftButton, {}, f.button->mapTo(&f.window, QPoint(4, 4)));
        QTest::mousePress(f.button->label(), Qt::LeftButton);
        QCOMPARE(f.runs, 0);
        // Its look stays: no disabled look.
        QCOMPARE(pixel(f.button, QPoint(3, 3)), C::cyan_dark);
    }

    // The ring shows only for focus that came from the keyboard, and is
    // drawn inside the style's ring in txt_hi.
    void focus_ring_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("shown");
        QTest::newRow("tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("backtab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason) << true;
        QTest::newRow("mouse") << int(Qt::MouseFocusReason) << false;
        QTest::newRow("window activated") << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("program") << int(Qt::OtherFocusReason) << false;
    }
    void focus_ring()
    {
        QFETCH(int, reason);
        QFETCH(bool, shown);
        Fixture f;
        f.window.show();
        // A widget holds the focus only in an active window, so activation comes before the focus
        // checks.
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // Activation may have given the button the focus already.
        f.window.setFocus();
        // Halfway down the left side, 3 px in: on the focus ring when it is drawn, and otherwise
        // plain background, well left of the text.
        const QPoint ring_at(3, f.button->height() / 2);
        QCOMPARE(pixel(f.button, ring_at), C::cyan_dark);
        f.button->setFocus(Qt::FocusReason(reason));
        QVERIFY(f.button->hasFocus());
        QCOMPARE(f.button->focus_ring_shown(), shown);
        QCOMPARE(pixel(f.button, ring_at), shown ? C::txt_hi : C::cyan_dark);
        QCOMPARE(pixel(f.button, QPoint(0, 0)), C::cyan_dim); // the style's ring stays
        f.window.setFocus();
        // Losing the focus takes the ring away again, whatever reason had brought it.
        QVERIFY(!f.button->focus_ring_shown());
        QCOMPARE(pixel(f.button, ring_at), C::cyan_dark);
    }

    // What a screen reader gets: a button named by its text without the
    // icon, with a press action that runs the command while enabled, and no
    // children of its own.
    void accessible_button()
    {
        Fixture f;
        // Qt keeps the interface in its own cache, so the test must not delete it.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.button);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Başlat"));
        // The label is an implementation detail; exposing it would make a screen reader read the
        // text twice.
        QCOMPARE(a->childCount(), 0);
        f.button->set_text(QStringLiteral("Servisi Durdur"), QStringLiteral("■"));
        // The interface was fetched before the text changed, so the name has to be read from the
        // button on each query, not stored.
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Servisi Durdur"));
        QAccessibleActionInterface* act = a->actionInterface();
        QVERIFY(act);
        QVERIFY(act->actionNames().contains(QAccessibleActionInterface::pressAction()));
        act->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f.runs, 1);
        f.button->setEnabled(false);
        // The action does not come through the event system, so Qt's filtering of input to
        // disabled widgets does not apply and the button has to check for itself.
        act->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(f.runs, 1);
        QVERIFY(a->state().disabled);
        // A name set for it wins over its text.
        f.button->setAccessibleName(QStringLiteral("Servis durumunu yenile"));
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Servis durumunu yenile"));
    }

    void natural_size_is_label_plus_ring()
    {
        Fixture f;
        const QSize label = f.button->label()->sizeHint();
        // One pixel of ring on each side adds 2 to the label's width and to its height.
        QCOMPARE(f.button->sizeHint(), label + QSize(2, 2));
        // 18 px left and right of the text, 10 px above and below.
        const QMargins m = f.button->label()->contentsMargins();
        QCOMPARE(m, QMargins(18, 10, 18, 10));
        QVERIFY(f.button->label()->font().bold());
        QCOMPARE(f.button->label()->font().pixelSize(), 10);
    }
};

QTEST_MAIN(TestModernButton)
#include "tst_modern_button.moc"
