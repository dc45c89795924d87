/*
 * Checks that the standard Qt texts appear in Turkish once the translation is installed, and that
 * the program's own message boxes have the expected colours, buttons and key answers. The
 * translation is installed once, before the first test, and the text checks depend on it. Menus
 * are read through a helper that sends a right click and collects the entries. Boxes are tested in
 * two ways: built and shown without a loop of their own, so that keys can be sent straight to
 * them, or opened by a blocking call while a timer presses the key from inside.
 */
#include "app/message_boxes.h"
#include "app/qt_translation.h"
#include "ui/kit/palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace ostrafen;

namespace {

// The texts of the context menu that `w` opens on a right click. A menu
// that runs its own loop is read and closed by a zero timer from inside it;
// one that only pops up is read once the event returns.
QStringList context_menu_texts(QWidget* w)
{
    QStringList texts;
    const auto read = [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The list is filled once. If the timer has already read and closed the menu, the direct
        // call finds no popup, and the filled list would stop it from adding the same texts again.
        if (!menu || !texts.isEmpty())
            return;
        for (QAction* a : menu->actions()) {
            // Ampersands are kept, so "&Geri al" followed by a tab and a shortcut becomes "&Geri
            // al", just as the expected lists spell it.
            if (!a->isSeparator())
                texts << a->text().section(QLatin1Char('\t'), 0, 0); // without the shortcut hint
        }
        // Closing ends a loop the menu may be running, which lets sendEvent() return.
        menu->close();
    };
    // Queued before the event goes out: once a menu runs its own loop inside sendEvent(), nothing
    // after that call executes until the menu closes.
    QTimer::singleShot(0, w, read);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w, &event);
    read();
    return texts;
}

} // namespace

class TestQtTranslation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so they never compare against
        // untranslated texts.
        QVERIFY(QtTranslation::install());
    }

    void context_menus_read_turkish_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        const QStringList edit{QStringLiteral("&Geri al"), QStringLiteral("&Yinele"), QStringLiteral("Ke&s"),
                               QStringLiteral("&Kopyala"), QStringLiteral("Ya&pıştır"), QStringLiteral("Sil")};
        QTest::newRow("line edit") << QStringLiteral("edit") << (edit + QStringList{QStringLiteral("Tümünü Seç")});
        // Nine entries against the line edit's seven: the same six first, then a select-all that
        // has an ampersand here, then the two steps.
        QTest::newRow("spin box") << QStringLiteral("spin")
                                  << (edit + QStringList{QStringLiteral("Tümünü &Seç"), QStringLiteral("&Yukarı çık"),
                                                         QStringLiteral("&Aşağı in")});
    }
    void context_menus_read_turkish()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        QWidget window;
        QWidget* w = nullptr;
        if (kind == QLatin1String("edit"))
            w = new QLineEdit(QStringLiteral("metin"), &window);
        else
            w = new QSpinBox(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList texts = context_menu_texts(w);
        QVERIFY2(!texts.isEmpty(), "no context menu opened");
        // Joined into one string, a mismatch prints the whole menu and a wrong order fails too.
        QCOMPARE(texts.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
    }

    void question_box_asks_in_turkish()
    {
        const auto box = make_question_box(nullptr, QStringLiteral("Onay"), QStringLiteral("Kaldırılsın mı?"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->windowTitle(), QStringLiteral("Onay"));
        QCOMPARE(box->button(QMessageBox::Yes)->text(), QStringLiteral("&Evet"));
        QCOMPARE(box->button(QMessageBox::No)->text(), QStringLiteral("&Hayır"));
        QCOMPARE(box->palette().color(QPalette::Window), C::bg2);
        QCOMPARE(box->palette().color(QPalette::WindowText), C::txt_hi);
        // Drawn dark too, buttons included: the native Windows style would
        // draw them in its own light colours whatever the palette says.
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QImage shot = box->grab().toImage();
        QCOMPARE(shot.pixelColor(1, 1), C::bg2);
        QAbstractButton* no = box->button(QMessageBox::No);
        // Three pixels below the top edge, at half the width, the button shows its background and
        // not its text. mapTo() is needed because the picture is of the whole box.
        QCOMPARE(shot.pixelColor(no->mapTo(box.get(), QPoint(no->width() / 2, 3))), C::bg3);
    }

    void error_box_says_tamam()
    {
        const auto box = make_error_box(nullptr, QStringLiteral("Kritik Hata"), QStringLiteral("Bir hata oluştu"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("Tamam"));
        QCOMPARE(box->palette().color(QPalette::Window), C::bg2);
    }

    // Return gives the default answer: yes for the finder's offer, no for
    // the removal, a destructive step; Escape is always no.
    void question_box_keys_data()
    {
        QTest::addColumn<bool>("default_yes");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        // The casts matter: Qt Test requires each value to have exactly the column's type, and an
        // enum is not an int.
        QTest::newRow("offer: Return is yes") << true << int(Qt::Key_Return) << int(QMessageBox::Yes);
        QTest::newRow("offer: Escape is no") << true << int(Qt::Key_Escape) << int(QMessageBox::No);
        QTest::newRow("destructive: Return is no") << false << int(Qt::Key_Return) << int(QMessageBox::No);
        QTest::newRow("destructive: Escape is no") << false << int(Qt::Key_Escape) << int(QMessageBox::No);
    }
    void question_box_keys()
    {
        QFETCH(bool, default_yes);
        QFETCH(int, key);
        QFETCH(int, answer);
        const auto box = make_question_box(nullptr, QStringLiteral("Onay"), QStringLiteral("Kaldırılsın mı?"), default_yes);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box.get();
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        // Stops here if the key pressed no button, before the null result is used below.
        QVERIFY(box->clickedButton());
        QCOMPARE(int(box->standardButton(box->clickedButton())), answer);
    }

    // The question the removal asks in the program: Return, pressed on the
    // box as it opens, answers no.
    void destructive_question_defaults_to_no()
    {
        bool seen = false;
        QTimer poke;
        poke.setInterval(10);
        connect(&poke, &QTimer::timeout, this, [&seen, &poke] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopped before the key goes out, so a later tick cannot press Return a second time.
            poke.stop();
            seen = box->defaultButton() == qobject_cast<QPushButton*>(box->button(QMessageBox::No));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
        });
        // Started before the question is asked, since that call blocks until the box is answered.
        poke.start();
        const bool answer = ask_question_default_no(nullptr, QStringLiteral("Onay"), QStringLiteral("Kaldırılsın mı?"));
        // Without this, a false answer could come from a box that the timer never found.
        QVERIFY(seen);
        QVERIFY(!answer);
    }
};

QTEST_MAIN(TestQtTranslation)
#include "tst_qt_translation.moc"
