// Taking an unpacked engine release in: the layouts it may have, the check
// before anything is written, and that a folder which fails anywhere leaves
// the panel's engine folders exactly as they were.
#include "engine/engine_import.h"
#include "engine_fixture.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrafen;
using enginefix::snapshot;
using enginefix::write_file;
using enginefix::write_windows_engine;

namespace {

// These strings serve both as the architecture argument of the calls and as the folder names under
// the release and under the panel base, so they must match the folder names exactly.
const QString X64 = QStringLiteral("x86_64");
const QString X86 = QStringLiteral("x86");

// Everything under `dir`, folders included, relative.
QStringList tree(const QString& dir)
{
    QStringList out;
    // Hidden entries are listed too, so a dot-named temporary folder left behind by an import
    // would show up in the comparison.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    // QDirIterator promises no order. Without sorting, two listings of the same folder could
    // compare as different.
    out.sort();
    return out;
}

// Each test builds one of these and gets its own temporary folder, removed when the variable goes
// out of scope. The functions only compute paths and create nothing, so the panel base does not
// exist until something is written there.
struct Dirs {
    QTemporaryDir tmp;
    QString release() const { return tmp.filePath(QStringLiteral("indirilenler/ostrafen-surum")); }
    QString base() const { return tmp.filePath(QStringLiteral("panel")); }
    QString engine(const QString& arch) const { return base() + QLatin1Char('/') + arch; }
};

} // namespace

class TestEngineImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A release as unpacked: both architecture folders, or one folder's
    // files chosen directly. What passes lands in the engine folders, byte
    // for byte; an older engine there is replaced whole.
    void good_release_data()
    {
        // "both" writes two architecture folders, "sub" writes x86_64 and chooses that folder
        // itself, and any other value writes the files straight into the release folder.
        QTest::addColumn<QString>("layout");
        // The order counts, because the list is compared element by element with the result: the
        // architecture passed as the machine's own comes first.
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<bool>("old_engine");
        QTest::newRow("both architectures, empty panel") << "both" << QStringList{X64, X86} << false;
        QTest::newRow("both architectures over an older engine") << "both" << QStringList{X64, X86} << true;
        QTest::newRow("the x86_64 subfolder chosen itself") << "sub" << QStringList{X64} << true;
        QTest::newRow("one architecture's files, folder named otherwise") << "flat" << QStringList{X64} << false;
    }
    void good_release()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, taken);
        QFETCH(bool, old_engine);
        Dirs d;
        QString chosen = d.release();
        if (layout == QLatin1String("both")) {
            QVERIFY(write_windows_engine(d.release() + QStringLiteral("/x86_64"), X64, "new64"));
            QVERIFY(write_windows_engine(d.release() + QStringLiteral("/x86"), X86, "new86"));
            // This file gets contents of its own inside the x86 folder, and it has to arrive there
            // too, since the snapshots of source and destination are compared below.
            QVERIFY(write_file(d.release() + QStringLiteral("/x86/WinDivert64.sys"), "sys64 for x86"));
            // A file beside the architecture folders belongs to neither of them. Were it copied to
            // the panel base, the listing at the end would have one entry too many.
            QVERIFY(write_file(d.release() + QStringLiteral("/WinDivert.dll"), "top level, unused"));
        } else if (layout == QLatin1String("sub")) {
            chosen = d.release() + QStringLiteral("/x86_64");
            QVERIFY(write_windows_engine(chosen, X64, "new64"));
        } else {
            QVERIFY(write_windows_engine(d.release(), X64, "new64"));
        }
        if (old_engine) {
            QVERIFY(write_windows_engine(d.engine(X64), X64, "old"));
            // No release here holds this file. An import that merged the new files over the old
            // folder, rather than replacing the folder, would leave it there and the snapshots
            // would differ.
            QVERIFY(write_file(d.engine(X64) + QStringLiteral("/eski-kalinti.txt"), "left over"));
        }

        // On Windows the chosen path goes in with backslashes while the base keeps forward
        // slashes, so the import has to cope with both spellings.
        const MotorAktarimi r =
            motoru_ice_aktar(QDir::toNativeSeparators(chosen), d.base(), X64, motor_denetimi(MotorKurali::windows));
        // An empty error text means success. It is compared first so that a failing run prints the
        // reason given by the import.
        QCOMPARE(r.hata, QString());
        QVERIFY(r.uyarilar.isEmpty());
        QStringList expected_taken;
        for (const QString& a : taken) {
            expected_taken << QDir::toNativeSeparators(d.engine(a));
            // Only the "both" layout has a source folder for each architecture; in the other two
            // the chosen folder is itself the source.
            const QString from = layout == QLatin1String("both") ? d.release() + QLatin1Char('/') + a : chosen;
            QCOMPARE(snapshot(d.engine(a)), snapshot(from));
            QVERIFY(motoru_kontrol_et(d.engine(a), a, MotorKurali::windows).hazir());
        }
        QCOMPARE(r.alinanlar, expected_taken);
        // No temporary or replaced folder is left beside them.
        const QStringList left = taken.size() == 2 ? QStringList{X86, X64} : QStringList{X64};
        // entryList sorts by name, so x86 comes before x86_64 here, although the import reports
        // x86_64 first. Hidden entries are included to catch a temporary folder with a dot name.
        QCOMPARE(QDir(d.base()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), left);
        // The executable bit of a stand-in engine survives the copy.
        QVERIFY(QFileInfo(d.engine(X64) + QStringLiteral("/ostrafen.exe")).isExecutable());
    }

    // A folder that fails is refused with its reason, and the engine
    // folders keep every byte they had.
    void bad_release_touches_nothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("reason"); // %1 release folder
        // The .arg call binds only to the text after the last plus, so the leading %1 survives for
        // the release folder, which the test fills in once the temporary path is known.
        const QString drivers = QStringLiteral("%1") + QDir::separator() + QStringLiteral("x86_64: ")
            + METIN_SORUN_SURUCU_YOK.arg(QStringLiteral("WinDivert64.sys"));
        QTest::newRow("no engine anywhere") << "none" << METIN_AKTARIM_MOTOR_YOK;
        QTest::newRow("a driver missing") << "no-driver" << drivers;
        // The first value is the architecture the release holds, the second the one the machine
        // needs. Both places are filled here, so this reason has no %1 left for the test.
        QTest::newRow("only the other architecture")
            << "only-x86" << METIN_AKTARIM_MIMARI_YOK.arg(X86, X64);
        QTest::newRow("a 32-bit engine in the x86_64 folder")
            << "wrong-arch"
            << QStringLiteral("%1") + QDir::separator() + QStringLiteral("x86_64: ")
                + METIN_SORUN_BASKA_MIMARI.arg(QStringLiteral("32 bit (x86)"), QStringLiteral("64 bit (x86_64)"));
        // A good x86_64 folder does not rescue the release: nothing may be taken when the other
        // folder fails, so both must be checked before the first write.
        QTest::newRow("the machine's folder passes, the other not")
            << "x86-broken"
            << QStringLiteral("%1") + QDir::separator() + QStringLiteral("x86: ") + METIN_SORUN_PE_DEGIL;
        // Two problems of one folder are reported together, joined by "; ", and the missing
        // drivers share one message. No subfolder follows the path, because the files lie directly
        // in the chosen folder.
        QTest::newRow("a garbage exe chosen directly")
            << "flat-garbage"
            << QStringLiteral("%1: ") + METIN_SORUN_PE_DEGIL + QStringLiteral("; ")
                + METIN_SORUN_SURUCU_YOK.arg(QStringLiteral("WinDivert.dll, WinDivert64.sys"));
    }
    void bad_release_touches_nothing()
    {
        QFETCH(QString, setup);
        QFETCH(QString, reason);
        Dirs d;
        const QString rel = d.release();
        // The folder and its readme exist for every row, so "none" tests a real folder without an
        // engine rather than a missing path.
        QVERIFY(QDir().mkpath(rel));
        QVERIFY(write_file(rel + QStringLiteral("/benioku.txt"), "readme"));
        if (setup == QLatin1String("no-driver")) {
            QVERIFY(write_windows_engine(rel + QStringLiteral("/x86_64"), X64, "new"));
            QVERIFY(QFile::remove(rel + QStringLiteral("/x86_64/WinDivert64.sys")));
        } else if (setup == QLatin1String("only-x86")) {
            QVERIFY(write_windows_engine(rel + QStringLiteral("/x86"), X86, "new"));
        } else if (setup == QLatin1String("wrong-arch")) {
            QVERIFY(write_windows_engine(rel + QStringLiteral("/x86_64"), X64, "new"));
            // The complete set is written first and only the exe is replaced. The drivers stay in
            // place, so the architecture is the one problem expected in the message.
            QVERIFY(write_file(rel + QStringLiteral("/x86_64/ostrafen.exe"), enginefix::pe_image(0x014c), true));
        } else if (setup == QLatin1String("x86-broken")) {
            QVERIFY(write_windows_engine(rel + QStringLiteral("/x86_64"), X64, "new"));
            QVERIFY(write_windows_engine(rel + QStringLiteral("/x86"), X86, "new"));
            QVERIFY(write_file(rel + QStringLiteral("/x86/ostrafen.exe"), "garbage", true));
        } else if (setup == QLatin1String("flat-garbage")) {
            QVERIFY(write_file(rel + QStringLiteral("/ostrafen.exe"), "garbage", true));
        }
        // What the panel has now: an older engine in one folder, a stray
        // file in the other.
        QVERIFY(write_windows_engine(d.engine(X64), X64, "old"));
        QVERIFY(write_file(d.engine(X86) + QStringLiteral("/not.txt"), "keep"));
        // The tree shows entries that appeared or vanished in either engine folder, and the
        // snapshot covers the contents of the x86_64 one.
        const QStringList before = tree(d.base());
        const QStringList before64 = snapshot(d.engine(X64));

        const MotorAktarimi r = motoru_ice_aktar(rel, d.base(), X64, motor_denetimi(MotorKurali::windows));
        // Only reasons that still hold a %1 go through arg, since QString::arg warns when there is
        // no place to fill.
        QCOMPARE(r.hata, reason.contains(QLatin1String("%1")) ? reason.arg(QDir::toNativeSeparators(rel)) : reason);
        QVERIFY(r.alinanlar.isEmpty());
        QCOMPARE(tree(d.base()), before);
        QCOMPARE(snapshot(d.engine(X64)), before64);
    }

    // A copy that fails half-way (a file that cannot be written) leaves the
    // engine folder as it was and no half copy beside it.
    void failed_copy_touches_nothing()
    {
        Dirs d;
        QVERIFY(write_windows_engine(d.release() + QStringLiteral("/x86_64"), X64, "new"));
        QVERIFY(write_windows_engine(d.engine(X64), X64, "old"));
        const QStringList before = tree(d.base());
        const QStringList before64 = snapshot(d.engine(X64));
        DosyaIslemleri ops;
        // Only this one file fails and the others are really copied, so whatever came before it is
        // on disk and has to be cleaned up. The remaining operations keep their defaults.
        ops.copy = [](const QString& from, const QString& to) {
            return !from.endsWith(QLatin1String("WinDivert64.sys")) && QFile::copy(from, to);
        };
        const MotorAktarimi r = motoru_ice_aktar(d.release(), d.base(), X64, motor_denetimi(MotorKurali::windows), ops);
        // The message names the source file in the release, not the destination that could not be
        // written.
        QCOMPARE(r.hata, METIN_AKTARIM_KOPYA.arg(QDir::toNativeSeparators(d.release() + QStringLiteral("/x86_64/WinDivert64.sys"))));
        QCOMPARE(tree(d.base()), before);
        QCOMPARE(snapshot(d.engine(X64)), before64);
    }

    // A copy that reads back other bytes than the source is refused too.
    void copy_that_differs_is_refused()
    {
        Dirs d;
        QVERIFY(write_windows_engine(d.release() + QStringLiteral("/x86_64"), X64, "new"));
        // No older engine is written here, so the base does not exist yet and the list is empty.
        // After the refusal it must still be empty.
        const QStringList before = tree(d.base());
        DosyaIslemleri ops;
        ops.copy = [](const QString& from, const QString& to) {
            if (!QFile::copy(from, to))
                return false;
            // The copy reports success although the destination now holds other bytes, so only
            // comparing the contents afterwards can find it.
            if (from.endsWith(QLatin1String("WinDivert.dll")))
                return write_file(to, "changed on the way");
            return true;
        };
        const MotorAktarimi r = motoru_ice_aktar(d.release(), d.base(), X64, motor_denetimi(MotorKurali::windows), ops);
        QCOMPARE(r.hata, METIN_AKTARIM_DOGRULAMA.arg(QDir::toNativeSeparators(d.release() + QStringLiteral("/x86_64/WinDivert.dll"))));
        QCOMPARE(tree(d.base()), before);
    }

    // The stand-in rule: an executable script is an engine, a file that
    // cannot be executed is not.
    void stand_in_rule_data()
    {
        QTest::addColumn<bool>("executable");
        QTest::newRow("executable") << true;
        QTest::newRow("not executable") << false;
    }
    void stand_in_rule()
    {
        QFETCH(bool, executable);
        Dirs d;
        // No drivers are written beside the script, yet the executable row expects success: this
        // rule does not ask for them.
        QVERIFY(write_file(d.release() + QStringLiteral("/ostrafen.exe"), "#!/bin/sh\n", executable));
        const MotorAktarimi r =
            motoru_ice_aktar(d.release(), d.base(), X64, motor_denetimi(MotorKurali::calistirilabilir));
        QCOMPARE(r.hata, executable ? QString()
                                    : QDir::toNativeSeparators(d.release()) + QStringLiteral(": ") + METIN_SORUN_CALISTIRILAMAZ);
        // After a refusal the destination never received an engine, so the check fails there as
        // well. After a success it also shows that the copy is still executable.
        QCOMPARE(motoru_kontrol_et(d.engine(X64), X64, MotorKurali::calistirilabilir).hazir(), executable);
    }
};

QTEST_MAIN(TestEngineImport)
#include "tst_engine_import.moc"
