#include "engine/modes.h"
#include "ui/kit/elided_combo.h"
#include "ui/mode_row.h"

#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QVBoxLayout>

using namespace ostrafen;

namespace {

// What the style leaves for the closed field's text.
int text_width(const QComboBox* combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = true;
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width() - 2;
}

} // namespace

class TestElidedCombo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every entry of both catalogues, shown in the mode row's field as the
    // cards build it: the whole entry where it fits, else its start and "…",
    // never wider than the field; the open list keeps the whole entry.
    void closed_field_elides_data()
    {
        QTest::addColumn<QList<ModKaydi>>("modlar");
        QTest::addColumn<int>("index");
        for (int i = 0; i < KALICI_MODLAR.size(); ++i)
            QTest::addRow("kalıcı %d", i) << KALICI_MODLAR << i;
        for (int i = 0; i < TEK_SEFERLIK_MODLAR.size(); ++i)
            QTest::addRow("tek %d", i) << TEK_SEFERLIK_MODLAR << i;
    }
    void closed_field_elides()
    {
        QFETCH(QList<ModKaydi>, modlar);
        QFETCH(int, index);
        QWidget body;
        auto* layout = new QVBoxLayout(&body);
        const ModeRow row = build_mode_row(&body, layout, modlar, QStringLiteral("Başlat"), QString(),
                                           QStringLiteral("primary"), [] {});
        auto* combo = qobject_cast<ElidedComboBox*>(row.combo);
        QVERIFY(combo);
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        combo->setCurrentIndex(index);

        const QString full = mode_entry_text(modlar.at(index));
        const QString shown = combo->shown_text();
        const QFontMetrics fm(combo->font());
        QVERIFY2(fm.horizontalAdvance(shown) <= text_width(combo), qPrintable(shown));
        if (fm.horizontalAdvance(full) <= text_width(combo)) {
            QCOMPARE(shown, full);
        } else {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            QVERIFY2(full.startsWith(shown.chopped(1)), qPrintable(shown));
        }
        QCOMPARE(combo->itemText(index), full);
    }

    // A field narrower than its entry: cut with "…"; widened again: whole.
    void follows_the_field_width()
    {
        ElidedComboBox combo;
        const QString text = QStringLiteral("Ana Mod  —  Discord, Roblox için önerilir");
        combo.addItem(text);
        combo.setFixedWidth(120);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QVERIFY2(combo.shown_text().endsWith(QChar(0x2026)), qPrintable(combo.shown_text()));
        QVERIFY(combo.shown_text().size() < text.size());
        combo.setFixedWidth(QFontMetrics(combo.font()).horizontalAdvance(text) + 80);
        QCOMPARE(combo.shown_text(), text);
    }
};

QTEST_MAIN(TestElidedCombo)
#include "tst_elided_combo.moc"
