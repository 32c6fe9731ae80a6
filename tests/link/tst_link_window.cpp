// The main window's side of the link, with the program in this process and peltalink as the outside program:
// the question for another birth date, edit mode, the keys of 0x7F17, the deletion and the start-up run.
#include "app_fixture.h"
#include "app_settings.h"
#include "command_runner.h"
#include "data_module.h"
#include "fake_engine.h"
#include "instance_channel.h"
#include "link_support.h"
#include "main_window.h"
#include "options_dialog.h"
#include "picture_export.h"
#include "scripted_dialogs.h"
#include "startup.h"
#include "store/database.h"
#include "store/table.h"
#include "testbackend.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLocalSocket>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace pelta;
using apptest::scalar;

namespace {

// The engine of the tests, writing a small file where a picture is asked for.
class PictureEngine : public FakeEngine {
public:
    QStringList pictures; // the files asked for, in order
    int saveToFile(int id, int image, int foot, int mode, const QRect& r, const QString& file) override {
        FakeEngine::saveToFile(id, image, foot, mode, r, file);
        pictures << file;
        QFile f(file);
        if (r.size() != QSize(500, 500) || !f.open(QIODevice::WriteOnly)) return 0;
        f.write("BM");
        return 1;
    }
};

// The test's answers, with something to do while the question box would be open.
class LinkDialogs : public ScriptedDialogs {
public:
    std::function<void()> whileAsking;
    bool question(QWidget* parent, const QString& text) override {
        if (whileAsking) whileAsking();
        return ScriptedDialogs::question(parent, text);
    }
};

// A stand-in for the imaging application: it notes the folder it runs in and its arguments.
QString writeImagingStub(const QString& folder) {
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/imaging");
    linktest::writeFile(
        path,
        "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"$(dirname \"$0\")/call.txt\"\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

} // namespace
using linktest::LinkRun;
using linktest::peltalink;
using linktest::textCommand;

class LinkWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PictureEngine> m_engine;
    std::unique_ptr<LinkDialogs> m_dialogs;
    std::unique_ptr<Startup> m_startup;
    QString m_home;

    MainWindow* win() { return m_startup->window(); }
    DataModule* data() { return m_startup->data(); }
    QString exchangeFile() const { return m_home + QStringLiteral("/EXCHANGE.TXT"); }
    int patients() { return scalar(data(), QStringLiteral("SELECT count(*) FROM Patient")).toInt(); }
    void start() {
        m_startup.reset();
        m_startup = std::make_unique<Startup>(m_home, *m_engine);
        QCOMPARE(m_startup->run(), Startup::Ready);
    }
    // Sends one raw line to the program's socket and returns its answer (the event loop runs meanwhile).
    QByteArray rawLine(const QByteArray& line) {
        QLocalSocket socket;
        socket.connectToServer(InstanceChannel::serverName(m_home));
        if (!socket.waitForConnected(2000)) return "<no connection>";
        socket.write(line + '\n');
        socket.flush();
        if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 10000)) return "<no answer>";
        return socket.readLine().trimmed();
    }

private slots:
    void init() {
        m_engine = std::make_unique<PictureEngine>();
        m_dialogs = std::make_unique<LinkDialogs>();
        m_home = QDir(apptest::freshHome(QStringLiteral("link-window"))).absolutePath();
        QVERIFY(linktest::enableLink(m_home));
        start();
    }
    void cleanup() {
        m_startup.reset();
        m_dialogs.reset();
    }

    // An "A" command for a name and first name known with another birth date asks; "NON" adds a patient,
    // "OUI" re-dates the one known, which then counts as new.
    void anotherBirthDate() {
        const int known =
            apptest::addPatient(m_home, QStringLiteral("DUPONT"), QStringLiteral("Jean"), 0, 0, 1);
        data()->db().execute(QStringLiteral("UPDATE Patient SET FLAG='V', DATE_PAT=? WHERE PK_PAT=?"),
                             {QDate(2001, 1, 1), known});
        const QStringList command{QStringLiteral("A"), QStringLiteral("DUPONT"), QStringLiteral("Jean"),
                                  QStringLiteral("31/01/1980")};
        m_dialogs->confirmAnswers.enqueue(false);
        // While the question is open, other requests are answered "busy" and do nothing.
        LinkRun meanwhile;
        m_dialogs->whileAsking = [&] {
            meanwhile = peltalink(m_home, {QStringLiteral("show"), QString::number(known)});
        };
        QVERIFY(linktest::writeFile(exchangeFile(), textCommand(command)));
        LinkRun r = peltalink(m_home, {QStringLiteral("run")});
        m_dialogs->whileAsking = nullptr;
        QCOMPARE(meanwhile.answer, QByteArray("busy"));
        QCOMPARE(meanwhile.exitCode, 2);
        QCOMPARE(r.answer, QByteArray("ok"));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(m_dialogs->confirmations, QStringList{link::CommandRunner::redateQuestion()});
        QCOMPARE(patients(), 2);
        const int added = scalar(data(), QStringLiteral("SELECT max(PK_PAT) FROM Patient")).toInt();
        QCOMPARE(
            scalar(data(), QStringLiteral("SELECT FLAG FROM Patient WHERE PK_PAT=?"), {added}).toString(),
            QStringLiteral("A"));
        QCOMPARE(
            scalar(data(), QStringLiteral("SELECT FLAG FROM Patient WHERE PK_PAT=?"), {known}).toString(),
            QStringLiteral("V"));
        // The patient of the command is shown on the examination page.
        QCOMPARE(data()->tPat().asInteger(QStringLiteral("PK_PAT")), added);
        QCOMPARE(win()->currentPage(), int(MainWindow::ExamPage));
        QCOMPARE(data()->tPat().asDate(QStringLiteral("BIRTHDT")), QDate(1980, 1, 31));

        // The same command again finds its patient without asking.
        QVERIFY(linktest::writeFile(exchangeFile(), textCommand(command)));
        QCOMPARE(peltalink(m_home, {QStringLiteral("run")}).answer, QByteArray("ok"));
        QCOMPARE(m_dialogs->confirmations.size(), 1);
        QCOMPARE(patients(), 2);

        // Another date again, answered "OUI": the first patient of that name takes it.
        m_dialogs->confirmAnswers.enqueue(true);
        QVERIFY(linktest::writeFile(
            exchangeFile(),
            textCommand({QStringLiteral("A"), QStringLiteral("DUPONT"), QStringLiteral("Jean"),
                         QStringLiteral("02/02/1990"), QStringLiteral("M")})));
        QCOMPARE(peltalink(m_home, {QStringLiteral("run")}).answer, QByteArray("ok"));
        QCOMPARE(m_dialogs->confirmations.size(), 2);
        QCOMPARE(patients(), 2);
        QCOMPARE(
            scalar(data(), QStringLiteral("SELECT FLAG FROM Patient WHERE PK_PAT=?"), {known}).toString(),
            QStringLiteral("A"));
        QCOMPARE(
            scalar(data(), QStringLiteral("SELECT SEXE FROM Patient WHERE PK_PAT=?"), {known}).toString(),
            QStringLiteral("M"));
        QCOMPARE(data()->tPat().asInteger(QStringLiteral("PK_PAT")), known);
        QCOMPARE(data()->tPat().asDate(QStringLiteral("BIRTHDT")), QDate(1990, 2, 2));
        QCOMPARE(data()->tPat().asDate(QStringLiteral("DATE_PAT")), QDate::currentDate());
    }

    // "M" changes a known patient ("V" becomes "M"), nothing for an unknown one; "R" makes one current or
    // says it is not found; "S" deletes with examinations, measurements and the engine's records.
    void modifyRetrieveSuppress() {
        const int dupont =
            apptest::addPatient(m_home, QStringLiteral("DUPONT"), QStringLiteral("Jean"), 2, 2, 10);
        const int martin =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 0, 0, 1);
        data()->db().execute(QStringLiteral("UPDATE Patient SET FLAG='V' WHERE PK_PAT=?"), {martin});
        const auto run = [&](const QStringList& command) {
            QVERIFY(linktest::writeFile(exchangeFile(), textCommand(command)));
            QCOMPARE(peltalink(m_home, {QStringLiteral("run")}).answer, QByteArray("ok"));
        };
        run({QStringLiteral("M"), QStringLiteral("MARTIN"), QStringLiteral("Paul"),
             QStringLiteral("01/01/1970"), QStringLiteral("M"), QStringLiteral("80.5"), QStringLiteral("181"),
             QStringLiteral("44"), QStringLiteral("2 place Bellecour"), QStringLiteral("69002"),
             QStringLiteral("Lyon"), QStringLiteral("0607")});
        store::Table& pat = data()->tPat();
        QCOMPARE(pat.asInteger(QStringLiteral("PK_PAT")), martin);
        QCOMPARE(pat.asString(QStringLiteral("FLAG")), QStringLiteral("M"));
        QCOMPARE(pat.asString(QStringLiteral("POIDS")), QStringLiteral("80,5"));
        QCOMPARE(pat.asString(QStringLiteral("TAILLE")), QStringLiteral("181"));
        QCOMPARE(pat.asString(QStringLiteral("VILLE")), QStringLiteral("Lyon"));
        QCOMPARE(pat.asString(QStringLiteral("TELPRV")), QStringLiteral("0607"));
        // Another birth date is another patient: nothing changes, nothing is asked.
        run({QStringLiteral("M"), QStringLiteral("MARTIN"), QStringLiteral("Paul"),
             QStringLiteral("02/01/1970"), QStringLiteral("F")});
        QCOMPARE(
            scalar(data(), QStringLiteral("SELECT SEXE FROM Patient WHERE PK_PAT=?"), {martin}).toString(),
            QStringLiteral("M"));
        QVERIFY(m_dialogs->confirmations.isEmpty());

        run({QStringLiteral("R"), QStringLiteral("DUPONT"), QStringLiteral("Jean"),
             QStringLiteral("01/01/1970")});
        QCOMPARE(data()->tPat().asInteger(QStringLiteral("PK_PAT")), dupont);
        run({QStringLiteral("R"), QStringLiteral("NOBODY"), QStringLiteral("Jean"),
             QStringLiteral("01/01/1970")});
        QTRY_COMPARE(m_dialogs->messages.value(0), QStringLiteral("Introuvable : NOBODY Jean"));
        QCOMPARE(data()->tPat().asInteger(QStringLiteral("PK_PAT")), dupont);

        run({QStringLiteral("S"), QStringLiteral("DUPONT"), QStringLiteral("Jean"),
             QStringLiteral("01/01/1970")});
        QCOMPARE(patients(), 1);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Examen")).toInt(), 0);
        QCOMPARE(scalar(data(), QStringLiteral("SELECT count(*) FROM Mesure")).toInt(), 0);
        QList<int> deleted = m_engine->deleted;
        std::sort(deleted.begin(), deleted.end());
        QCOMPARE(deleted, (QList<int>{10, 11, 12, 13}));
    }

    // While a record is edited nothing runs: "busy", and the command file stays for later.
    void busyWhileEditing() {
        QVERIFY(win()->showPage(MainWindow::PatientPage));
        QTest::keyClick(win(), Qt::Key_F2); // "Nouveau"
        QVERIFY(win()->isEditing());
        const QByteArray command =
            textCommand({QStringLiteral("A"), QStringLiteral("DURAND"), QStringLiteral("Léa")});
        QVERIFY(linktest::writeFile(exchangeFile(), command));
        const LinkRun r = peltalink(m_home, {QStringLiteral("run")});
        QCOMPARE(r.answer, QByteArray("busy"));
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(linktest::readFile(exchangeFile()), command);
        QCOMPARE(peltalink(m_home, {QStringLiteral("show"), QStringLiteral("1")}).answer, QByteArray("busy"));
        QTest::keyClick(win(), Qt::Key_Escape);
        QVERIFY(!win()->isEditing());
        QCOMPARE(peltalink(m_home, {QStringLiteral("run")}).answer, QByteArray("ok"));
        QCOMPARE(patients(), 1);
        QCOMPARE(linktest::readFile(exchangeFile()), QByteArray());
        // With the link off the file is not read.
        QVERIFY(linktest::writeFile(exchangeFile(), command));
        win()->options()->check(QStringLiteral("cbLink"))->setChecked(false);
        const LinkRun off = peltalink(m_home, {QStringLiteral("run")});
        QCOMPARE(off.answer, QByteArray("error link disabled"));
        QCOMPARE(off.exitCode, 1);
        QCOMPARE(linktest::readFile(exchangeFile()), command);
    }

    // 0x7F17 packed cuts the examination and measurement keys to 16 bits; the unpacked form reaches any key.
    void keysOfTheRecordsMessage() {
        data()->db().execute(
            QStringLiteral("INSERT INTO Patient (PK_PAT, NOM, PRENOM, FK_USE) VALUES (70000, "
                           "'GRAND', 'Numéro', 1)"));
        data()->db().execute(QStringLiteral("INSERT INTO Examen (PK_EXA, FK_PAT, DATE_EXA, INTITULE) VALUES "
                                            "(70001, 70000, ?, 'Bilan')"),
                             {QDate(2020, 1, 1)});
        data()->db().execute(
            QStringLiteral("INSERT INTO Mesure (PK_MES, FK_EXA, HEURE, TYPE, FK_DAT, NBIMAGE) "
                           "VALUES (70002, 70001, ?, 'S', 5, 1)"),
            {QTime(10, 0)});
        m_engine->records.insert(5, FakeMeasurement{0, 1, 50});
        win()->refreshRecords();
        LinkRun r = peltalink(m_home, {QStringLiteral("show"), QStringLiteral("70000"),
                                       QStringLiteral("70001"), QStringLiteral("70002")});
        QCOMPARE(r.answer, QByteArray("ok"));
        QCOMPARE(data()->tMes().asInteger(QStringLiteral("PK_MES")), 70002);
        QCOMPARE(win()->currentPage(), int(MainWindow::MeasurePage));
        QVERIFY(win()->showPage(MainWindow::PatientPage));
        // Packed, the examination's key is cut: the patient is found, the examination is not.
        const qint64 packed = (qint64(70001) << 16) | 70002;
        QCOMPARE(rawLine(QByteArray("msg 0x7F17 70000 ") + QByteArray::number(packed)), QByteArray("ok"));
        QCOMPARE(win()->currentPage(), int(MainWindow::PatientPage));
        // Keys nobody has, requests nobody knows.
        const struct {
            QByteArray line, answer;
        } cases[] = {
            {"msg 0x7F17 99999 1 1", "error patient not found"},
            {"msg 0x7F17 4294967296 0 0", "error patient not found"},
            {"msg 0x7F13 99999 0", "error patient not found"},
            {"msg 0x7F13 -1 0", "error patient not found"},
            {"msg 0x7F13 1 2 3", "error unknown request"},
            {"msg 0x7F11 1 0", "error unknown message"},
            {"msg 0x7F17 x 0", "error unreadable number"},
            {"msg 0x7F17", "error unknown request"},
            {"hello", "error unknown request"},
        };
        for (const auto& c : cases)
            QCOMPARE(rawLine(c.line), c.answer);
        QCOMPARE(data()->tPat().asInteger(QStringLiteral("PK_PAT")), 70000);
        QCOMPARE(peltalink(m_home, {QStringLiteral("patient"), QStringLiteral("99999")}).exitCode, 1);
    }

    // At start-up (the options window is created) the command file runs; "COUPLAGE.INI" runs once per
    // version, so that a restart does not undo what the user changed since.
    void commandFilesAtStartUp() {
        m_startup.reset();
        QVERIFY(linktest::writeFile(m_home + QStringLiteral("/Couplage.ini"),
                                    "[Patient]\nCleUnique=4711\nNom=MARTIN\nPrenom=Zo\xc3\xa9\nSexe=2\n"
                                    "DateNaissance=19800131\n[DossierMedical]\nPoids=61\n"));
        start();
        QCOMPARE(win()->currentPage(), int(MainWindow::ExamPage));
        QCOMPARE(patients(), 1);
        QCOMPARE(data()->tPat().asString(QStringLiteral("PRENOM")), QStringLiteral("Zoé"));
        QCOMPARE(data()->tPat().asInteger(QStringLiteral("FLAG1")), 4711);
        data()->db().execute(QStringLiteral("UPDATE Patient SET POIDS='63'"));
        start();
        QCOMPARE(scalar(data(), QStringLiteral("SELECT POIDS FROM Patient")).toString(),
                 QStringLiteral("63"));
        QCOMPARE(peltalink(m_home, {QStringLiteral("run")}).answer, QByteArray("ok"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT POIDS FROM Patient")).toString(),
                 QStringLiteral("63"));
        // Rewritten by the outside program: it runs again.
        QVERIFY(linktest::writeFile(m_home + QStringLiteral("/Couplage.ini"),
                                    "[Patient]\nCleUnique=4711\nNom=MARTIN\nPrenom=Zo\xc3\xa9\nSexe=2\n"
                                    "DateNaissance=19800131\n[DossierMedical]\nPoids=62\n"));
        QCOMPARE(peltalink(m_home, {QStringLiteral("run")}).answer, QByteArray("ok"));
        QCOMPARE(scalar(data(), QStringLiteral("SELECT POIDS FROM Patient")).toString(),
                 QStringLiteral("62"));
        QCOMPARE(patients(), 1);
    }

    // "Apri DTM 3D" with an imaging application: the picture and its back picture at 500 x 500 in the
    // patient's folder (a name cleaned of separators, inside the exchange directory), overlays off around
    // them and the grey rendering around the back picture, the patient file, "param.txt" in the
    // application's folder, and the application started there on it.
    void picturesForTheImagingApplication() {
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("../ET/AL"), QStringLiteral("Zoé"), 1, 1, 20);
        data()->db().execute(QStringLiteral("UPDATE Patient SET FLAG1=4711"));
        m_engine->records.insert(20, FakeMeasurement{0, 1, 50});
        const int exam = scalar(data(), QStringLiteral("SELECT PK_EXA FROM Examen")).toInt();
        const int mes = scalar(data(), QStringLiteral("SELECT PK_MES FROM Mesure")).toInt();
        const QString exchange = m_home + QStringLiteral("/exchange/link");
        QVERIFY(QDir().mkpath(exchange));
        const QString program = writeImagingStub(m_home + QStringLiteral("/imaging app"));
        AppSettings& settings = *m_startup->settings();
        settings.setText("External", "Dir", exchange);
        settings.setText("External", "ImagingProgram", program);
        QVERIFY(win()->selectRecords(pat, exam, mes));
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        auto* pair = win()->findChild<QToolButton*>(QStringLiteral("btnImaging3D"));
        QVERIFY(pair && pair->isVisible() && pair->isEnabled());
        QVERIFY(win()->findChild<QToolButton*>(QStringLiteral("btnSaveImage"))->isVisible());
        QVERIFY(win()->findChild<QToolButton*>(QStringLiteral("btnImaging"))->isVisible());
        m_engine->configs.clear();
        pair->click();
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join(QLatin1Char('\n'))));

        const QString folder = exchange + QStringLiteral("/___ET_ALZoé");
        const QString keys = QStringLiteral("%1_%2_%3").arg(pat).arg(exam).arg(mes);
        const QString picture = folder + QStringLiteral("/STA_") + keys + QStringLiteral(".bmp");
        const QString back = folder + QStringLiteral("/STA_") + keys + QStringLiteral("_back.bmp");
        QCOMPARE(m_engine->pictures, (QStringList{picture, back}));
        QCOMPARE(QDir(exchange).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("___ET_ALZoé")});
        const QList<QPair<int, int>> around{{16, 0}, {28, 1}, {28, 0}, {16, 1}};
        QList<QPair<int, int>> configs;
        for (const auto& c : m_engine->configs)
            if (c.first == 16 || c.first == 28) configs << c;
        QCOMPARE(configs, around);

        practice::IniFile patientFile;
        QVERIFY(patientFile.load(folder + QStringLiteral("/INF_%1.ini").arg(pat)));
        QCOMPARE(patientFile.integer(QStringLiteral("Patient"), QStringLiteral("CleUnique"), 0), 4711);
        QCOMPARE(patientFile.text(QStringLiteral("Patient"), QStringLiteral("Nom")),
                 QStringLiteral("../ET/AL"));
        QCOMPARE(patientFile.text(QStringLiteral("Patient"), QStringLiteral("Prenom")),
                 QStringLiteral("Zoé"));
        QCOMPARE(patientFile.text(QStringLiteral("Patient"), QStringLiteral("DateNaissance")),
                 QStringLiteral("01/01/1970"));
        QCOMPARE(patientFile.text(QString::number(exam), QStringLiteral("TitreExamen")),
                 QStringLiteral("Examen 1"));

        const QString appFolder = QFileInfo(program).absolutePath();
        QCOMPARE(QString::fromUtf8(linktest::readFile(appFolder + QStringLiteral("/param.txt"))),
                 link::parameterLines(3, picture, back).join(QLatin1Char('\n')) + QLatin1Char('\n'));
        const QString call = appFolder + QStringLiteral("/call.txt");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(call).size() > 0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(linktest::readFile(call)),
                                  appFolder + QStringLiteral("\nparam.txt\n"), 20000);

        // "Apri DTM Imago": the application alone, in its folder, with no arguments.
        QVERIFY(QFile::remove(call));
        win()->findChild<QToolButton*>(QStringLiteral("btnImaging"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(linktest::readFile(call)),
                                  appFolder + QStringLiteral("\n"), 20000);

        // "Enregistre l'image" in another format: one ".jpg" picture, no back picture; any other format
        // writes ".bmp".
        settings.setText("External", "img_format", QStringLiteral("JPG"));
        m_engine->pictures.clear();
        win()->findChild<QToolButton*>(QStringLiteral("btnSaveImage"))->click();
        QCOMPARE(m_engine->pictures,
                 QStringList{folder + QStringLiteral("/STA_") + keys + QStringLiteral(".jpg")});
        QVERIFY(QFile::exists(appFolder + QStringLiteral("/param.txt")));
    }

    // What cannot be done is said, and nothing is left half-done: a missing application (pictures written,
    // nothing started), an exchange directory that cannot take a folder or a file, no application at all
    // (the pictures go into the exchange directory itself).
    void picturesThatCannotGoOut() {
        const int pat =
            apptest::addPatient(m_home, QStringLiteral("MARTIN"), QStringLiteral("Paul"), 1, 1, 20);
        m_engine->records.insert(20, FakeMeasurement{0, 1, 50});
        const int exam = scalar(data(), QStringLiteral("SELECT PK_EXA FROM Examen")).toInt();
        const int mes = scalar(data(), QStringLiteral("SELECT PK_MES FROM Mesure")).toInt();
        const QString keys = QStringLiteral("%1_%2_%3").arg(pat).arg(exam).arg(mes);
        AppSettings& settings = *m_startup->settings();
        const QString exchange = m_home + QStringLiteral("/exchange");
        QVERIFY(QDir().mkpath(exchange));
        settings.setText("External", "Dir", exchange);
        settings.setText("External", "ImagingProgram", m_home + QStringLiteral("/missing/imaging"));
        QVERIFY(win()->selectRecords(pat, exam, mes));
        QVERIFY(win()->showPage(MainWindow::DetailPage));
        auto* save = win()->findChild<QToolButton*>(QStringLiteral("btnSaveImage"));
        save->click();
        QCOMPARE(m_dialogs->messages,
                 QStringList{QStringLiteral("L'application d'imagerie est introuvable : ") + m_home +
                             QStringLiteral("/missing/imaging")});
        QVERIFY(QFile::exists(exchange + QStringLiteral("/MARTINPaul/STA_") + keys + QStringLiteral(".bmp")));
        QVERIFY(!QFile::exists(m_home + QStringLiteral("/missing")));

        // A patient folder that is a link to elsewhere is not followed: the pictures stay in the exchange
        // directory.
        const QString elsewhere = m_home + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir(exchange + QStringLiteral("/MARTINPaul")).removeRecursively());
        QVERIFY(QFile::link(elsewhere, exchange + QStringLiteral("/MARTINPaul")));
        m_dialogs->messages.clear();
        save->click();
        QCOMPARE(m_dialogs->messages.value(0),
                 QStringLiteral("Directory création error: ") + exchange + QStringLiteral("/MARTINPaul"));
        QVERIFY(QFile::exists(exchange + QStringLiteral("/STA_") + keys + QStringLiteral(".bmp")));
        QVERIFY(QDir(elsewhere).isEmpty());

        // /proc takes neither a folder nor a file, whoever runs the test.
        m_dialogs->messages.clear();
        m_engine->configs.clear();
        settings.setText("External", "Dir", QStringLiteral("/proc"));
        save->click();
        QCOMPARE(m_dialogs->messages.size(), 2);
        QCOMPARE(m_dialogs->messages.value(0), QStringLiteral("Directory création error: /proc/MARTINPaul"));
        QCOMPARE(m_dialogs->messages.value(1),
                 QStringLiteral("Impossible d'écrire l'image /proc/STA_") + keys + QStringLiteral(".bmp"));
        QCOMPARE(m_engine->configs.last(), (QPair<int, int>(16, 1)));

        // No application: into the exchange directory, no folder, no parameters. A missing exchange
        // directory is the home.
        m_dialogs->messages.clear();
        settings.setText("External", "ImagingProgram", QString());
        settings.setText("External", "Dir", m_home + QStringLiteral("/nowhere"));
        m_engine->pictures.clear();
        save->click();
        QVERIFY(m_dialogs->messages.isEmpty());
        QCOMPARE(m_engine->pictures,
                 QStringList{m_home + QStringLiteral("/STA_") + keys + QStringLiteral(".bmp")});
        QVERIFY(QFile::exists(m_home + QStringLiteral("/INF_%1.ini").arg(pat)));
    }
};

// On SQLite, and on the PostgreSQL server when the tests have one.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LinkWindowTest test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_link_window.moc"
