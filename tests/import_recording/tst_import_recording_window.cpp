// The window "Importer des enregistrements…" on a practice home of the program: a broken file among the
// chosen ones stores nothing and the window says which file and line; the good ones then go in as one
// examination.  An examination's weight, when it is saved, reaches its own measurements but not the imported
// ones, whose weight carries the pressure scale of the system that measured them.
#include "app_fixture.h"
#include "testbackend.h"

#include <app_settings.h>
#include <data_module.h>
#include <edit_lock.h>
#include <exam_service.h>
#include <recording_import_window.h>

#include <store/database.h>
#include <store/table.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace pelta;

namespace {

// Directory of the sample exports: PELTA_PEERS_DIR when it is set, otherwise a fixed default path.
QString peers() {
    return qEnvironmentVariable("PELTA_PEERS_DIR", QStringLiteral("/work/shared/data/peers"));
}

std::unique_ptr<DataModule> openHome(const QString& home) {
    AppSettings settings(home);
    QString error;
    // A settings file that fails to load is only warned about, and the data module is opened
    // anyway.
    if (!settings.load(&error)) qWarning("%s", qPrintable(error));
    auto data = std::make_unique<DataModule>();
    data->open(settings, nullptr, {});
    return data;
}

int count(DataModule& data, const QString& sql, const QVariantList& params = {}) {
    // Returns the query's single value as an int; a null result reads as 0 through toInt.
    return apptest::scalar(&data, sql, params).toInt();
}

} // namespace

class TestRecordingImportWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A skip in initTestCase skips every test of the class when the sample export is absent.
        if (!QFileInfo::exists(peers() + QStringLiteral("/fscan_testL.asf")))
            QSKIP("the sample exports are not in PELTA_PEERS_DIR");
    }

    void brokenThenGood() {
        const QString home = apptest::freshHome(QStringLiteral("recwin"));
        const int patient =
            apptest::addPatient(home, QStringLiteral("DURAND"), QStringLiteral("Léa"), 0, 0, 1);
        auto data = openHome(home);
        // The broken file holds only the first 5000 bytes of the good export, so it ends partway
        // through and must fail to parse.
        const QString bad =
            testsupport::scratchDir(QStringLiteral("recwin-bad")) + QStringLiteral("/cut.asf");
        {
            QFile in(peers() + QStringLiteral("/fscan_testL.asf")), out(bad);
            QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
            out.write(in.read(5000));
        }
        RecordingImportWindow window(data->db(), patient, QStringLiteral("DURAND Léa"), 1);
        // The import button stays disabled while no file is listed.
        QVERIFY(!window.importButton()->isEnabled());
        window.addFiles({peers() + QStringLiteral("/fscan_testL.asf"), bad});
        QVERIFY(window.importButton()->isEnabled());
        QTest::mouseClick(window.importButton(), Qt::LeftButton);
        // A single broken file fails the whole import: imported() stays false, the report names
        // the cut file followed by a colon, and no examination is stored, even from the good file
        // listed first.
        QVERIFY(!window.imported());
        QVERIFY2(window.report()->toPlainText().contains(QStringLiteral("Rien n'est importé.\n") + bad + ':'),
                 qPrintable(window.report()->toPlainText()));
        QCOMPARE(count(*data, QStringLiteral("SELECT count(*) FROM Examen")), 0);
        // Both files stay in the list after the failure, so the broken one can be removed and the
        // import tried again.
        QCOMPARE(window.files()->count(), 2);

        // Selects the broken file, which was added second and so sits at index 1, and clicks the
        // button labelled "&Retirer" to drop it.
        window.files()->item(1)->setSelected(true);
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Retirer")) QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(window.files()->count(), 1);
        QTest::mouseClick(window.importButton(), Qt::LeftButton);
        // With only the good file left, the import succeeds and stores a single measurement under
        // window.exam().
        QVERIFY(window.imported());
        QVERIFY2(window.report()->toPlainText().contains(QStringLiteral("1 mesure(s) importée(s)")),
                 qPrintable(window.report()->toPlainText()));
        QCOMPARE(count(*data, QStringLiteral("SELECT count(*) FROM Mesure WHERE FK_EXA=?"), {window.exam()}),
                 1);

        // An own measurement of the same examination beside the imported one.
        const double importedWeight =
            apptest::scalar(data.get(),
                            QStringLiteral("SELECT Poids FROM Data d, Mesure m WHERE m.FK_DAT = "
                                           "d.ID_Acq AND m.FK_EXA=?"),
                            {window.exam()})
                .toDouble();
        // The imported weight must be positive, so that the final comparison with 82 means
        // something.
        QVERIFY(importedWeight > 0);
        int own = 0;
        {
            // Adds an own measurement: a Data row of weight 70 and a Mesure row linking it to the
            // imported examination.
            store::Table d(data->db(), QStringLiteral("Data"));
            d.open();
            d.append();
            d.setInteger(QStringLiteral("TypeAcq"), 0);
            d.setInteger(QStringLiteral("ID_Pla"), 7);
            d.setFloat(QStringLiteral("Poids"), 70);
            d.post();
            d.flush();
            // ID_Acq is read only after post and flush, once the row has been written.
            own = d.asInteger(QStringLiteral("ID_Acq"));
            store::Table m(data->db(), QStringLiteral("Mesure"));
            m.open();
            m.append();
            m.setInteger(QStringLiteral("FK_EXA"), window.exam());
            m.setInteger(QStringLiteral("FK_DAT"), own);
            m.post();
            m.flush();
        }
        // Gives the examination a weight of 82 through the data module's current examination row.
        QVERIFY(data->tExa().locate({QStringLiteral("PK_EXA")}, {window.exam()}));
        data->tExa().edit();
        data->tExa().setString(QStringLiteral("POIDS"), QStringLiteral("82"));
        data->tExa().post();
        data->tExa().flush();
        EditLock lock(*data, false);
        // propagate must push the examination's weight out to its measurements.
        QVERIFY(ExamService(*data, lock).propagate(window.exam(), false));
        // The own measurement now carries the examination's 82 in place of its 70.
        QCOMPARE(apptest::scalar(data.get(), QStringLiteral("SELECT Poids FROM Data WHERE ID_Acq=?"), {own})
                     .toDouble(),
                 82.0);
        // The imported measurement is left out of the propagation and keeps the weight it had at
        // import.
        QCOMPARE(
            apptest::scalar(data.get(),
                            QStringLiteral("SELECT Poids FROM Data d, Mesure m WHERE m.FK_DAT = d.ID_Acq AND "
                                           "m.FK_EXA=? AND d.ID_Acq<>?"),
                            {window.exam(), own})
                .toDouble(),
            importedWeight);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestRecordingImportWindow test;
    return testsupport::runOnBackends(test, argc, argv);
}

#include "tst_import_recording_window.moc"
