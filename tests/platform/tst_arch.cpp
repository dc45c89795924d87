/*
 * Checks how mimari_sec picks x86_64 or x86 from a machine name and an optional second value.
 * rule_data fills the table, and Qt Test calls rule once per row, so a new case needs only a new
 * row. The second value is passed in as an argument, so the rows do not depend on the machine that
 * runs them.
 */
#include "platform/arch.h"

#include <QTest>

using namespace ostrafen;
using Opt = std::optional<QString>;
Q_DECLARE_METATYPE(Opt)

class TestArch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rule_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<Opt>("w6432");
        QTest::addColumn<QString>("expected");
        QTest::newRow("AMD64, no variable") << "AMD64" << Opt{} << "x86_64";
        QTest::newRow("ARM64, no variable") << "ARM64" << Opt{} << "x86_64";
        QTest::newRow("x86_64 (uname)") << "x86_64" << Opt{} << "x86_64";
        // The environment is not consulted once the name ends in 64.
        QTest::newRow("AMD64, empty variable") << "AMD64" << Opt{QString()} << "x86_64";
        QTest::newRow("x86, AMD64 variable") << "x86" << Opt{QStringLiteral("AMD64")} << "x86_64";
        QTest::newRow("x86, any non-empty value") << "x86" << Opt{QStringLiteral("nonsense")} << "x86_64";
        // Opt{QString()} holds an empty string while Opt{} holds nothing; both must leave the
        // result at x86.
        QTest::newRow("x86, empty variable") << "x86" << Opt{QString()} << "x86";
        QTest::newRow("x86, no variable") << "x86" << Opt{} << "x86";
        QTest::newRow("i686, no variable") << "i686" << Opt{} << "x86";
        // This name contains 64 but does not end in it, so a plain "contains" check would fail
        // here.
        QTest::newRow("64 not at the end") << "x64-ish" << Opt{} << "x86";
        QTest::newRow("empty name") << "" << Opt{} << "x86";
    }
    void rule()
    {
        QFETCH(QString, machine);
        QFETCH(Opt, w6432);
        QFETCH(QString, expected);
        QCOMPARE(mimari_sec(machine, w6432), expected);
    }
};

QTEST_GUILESS_MAIN(TestArch)
#include "tst_arch.moc"
