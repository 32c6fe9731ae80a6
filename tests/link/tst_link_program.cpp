// The practice program as outside software meets it: pelta99 running as its own process on a fresh home
// (offscreen, the stub board as its plate), command files handed over by peltalink, the rows read back from
// the database.
#include "app_fixture.h"
#include "link_support.h"

#include "store/aliases.h"
#include "store/database.h"
#include "store/query.h"
#include "testbackend.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTest>

using linktest::LinkRun;
using linktest::peltalink;
using linktest::textCommand;

namespace {

// A row of the patient table as text, for comparing whole rows.
QString patientRow(store::Database& db, const QString& name) {
    store::Query q =
        db.query(QStringLiteral("SELECT NOM, PRENOM, BIRTHDT, SEXE, POIDS, TAILLE, POINTURE, FLAG, "
                                "FLAG1, ADRESSE, CP, VILLE, TELPRV FROM Patient WHERE NOM=?"),
                 {name});
    if (!q.next()) return QStringLiteral("<none>");
    QStringList values;
    for (int i = 0; i < 13; ++i) {
        const QVariant v = q.value(i);
        values << (v.isNull()                       ? QStringLiteral("-")
                   : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                    : v.toString());
    }
    return values.join(QLatin1Char('|'));
}

} // namespace

class LinkProgramTest : public QObject {
    Q_OBJECT

    QString m_home;
    QProcess m_program;
    std::unique_ptr<store::Database> m_db;

    int count(const QString& sql) {
        store::Query q = m_db->query(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void initTestCase() {
        m_home = apptest::freshHome(QStringLiteral("link-program"));
        QVERIFY(linktest::enableLink(m_home));
        QFile::remove(m_home + QStringLiteral("/libplatestub.so"));
        QVERIFY(
            QFile::copy(QStringLiteral(PELTA_PLATESTUB_LIB), m_home + QStringLiteral("/libplatestub.so")));
        QVERIFY(linktest::writeFile(m_home + QStringLiteral("/platestub.ini"),
                                    "[Plate]\nScene=standing\nSeed=3\nFrequency=100\n"));
        // No program yet: peltalink says so.
        QCOMPARE(peltalink(m_home, {QStringLiteral("run")}).exitCode, 3);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PLATESTUB_CONFIG"), m_home + QStringLiteral("/platestub.ini"));
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QStringLiteral(PELTA99_PATH), {QStringLiteral("--home"), m_home});
        QVERIFY(m_program.waitForStarted());
        // Ready once it answers a message for a patient nobody has ("busy" while it starts).
        QVERIFY(QTest::qWaitFor(
            [&] {
                return peltalink(m_home, {QStringLiteral("patient"), QStringLiteral("99999")}).exitCode == 1;
            },
            60000));

        store::aliases::add(QStringLiteral("LINK_PROGRAM"), apptest::databaseOf(m_home));
        m_db =
            std::make_unique<store::Database>(QStringLiteral("LINK_PROGRAM"), QStringLiteral("link_program"));
        m_db->connect();
    }

    void cleanupTestCase() {
        m_db.reset();
        store::aliases::remove(QStringLiteral("LINK_PROGRAM"));
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(10000);
        }
    }

    // Each row: the file handed over (a text command or a settings-format file), the answer, and the
    // patient row it leaves (NOM … TELPRV, "-" for an empty field).
    void commandFiles_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("row");
        QTest::newRow("text, every field")
            << "cmd.txt"
            << textCommand({"A", "DUPONT", "Jean", "31/01/1980", "M", "72.5", "175", "42.5", "1 rue Haute",
                            "69003", "Lyon", "0102030405"})
            << "DUPONT"
            << "DUPONT|Jean|1980-01-31|M|72,5|175|42,5|A|0|1 rue Haute|69003|Lyon|0102030405";
        QTest::newRow("text, unreadable numbers")
            << "cmd.txt"
            << textCommand({"A", "BERNARD", "Luc", "1980-01-31", "", "lourd", "1m80", "quarante"})
            << "BERNARD"
            << "BERNARD|Luc|-|-|1|0|0|A|0||||";
        QTest::newRow("text, Windows-1252")
            << "cmd.txt"
            << QByteArray("A\r\nL\xc9GER\r\nZo\xe9\r\n05/03/"
                          "07\r\nF\r\n60\r\n160\r\n37\r\n\r\n\r\nB\xe9ziers\r\n\r\n")
            << QStringLiteral("LÉGER") << QStringLiteral("LÉGER|Zoé|2007-03-05|F|60|160|37|A|0|||Béziers|");
        QTest::newRow("settings, eight-digit date, Sexe 1")
            << "cmd.ini"
            << QByteArray(
                   "[Patient]\r\nCleUnique=4711\r\nNom=MARTIN\r\nPrenom=Paul\r\nSexe=1\r\n"
                   "DateNaissance=19800131\r\nAdr1=2 place\r\nAdr2=Bellecour\r\nCP=69002\r\nVille=Lyon\r\n"
                   "Tel1=0607\r\nPointure=44\r\n[DossierMedical]\r\nPoids=80.5\r\nTaille=181\r\n")
            << "MARTIN"
            << "MARTIN|Paul|1980-01-31|M|80,5|181|44|A|4711|2 place Bellecour|69002|Lyon|0607";
        QTest::newRow("settings, date with separators, Sexe 2")
            << "cmd.ini"
            << QByteArray("[Patient]\nNom=PETIT\nPrenom=Anne\nSexe=2\nDateNaissance=1980-01-31\n") << "PETIT"
            << "PETIT|Anne|2003-01-15|F|55|60|38|A|0||||";
        QTest::newRow("settings, Sexe 9, unreadable numbers")
            << "cmd.ini"
            << QByteArray("[Patient]\nNom=ROUX\nPrenom=Marc\nSexe=9\nDateNaissance=19801331\nCleUnique=abc\n"
                          "Pointure=x\n[DossierMedical]\nPoids=?\nTaille=1.80\n")
            << "ROUX"
            << "ROUX|Marc|-|-|55|60|38|A|0||||";
        // A name of 200 characters keeps the table's 30, and the same command finds the same row again.
        const QString longName = QString(200, QLatin1Char('L'));
        QTest::newRow("200-character name")
            << "cmd.txt" << textCommand({"A", longName, "Jo", "01/01/2000"}) << QString(30, QLatin1Char('L'))
            << QString(30, QLatin1Char('L')) + QStringLiteral("|Jo|2000-01-01|-|1|0|0|A|0||||");
    }
    void commandFiles() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, row);
        // The text file, while it is there, hides the settings-format one.
        if (fileName.endsWith(QLatin1String(".ini"))) QFile::remove(m_home + QStringLiteral("/EXCHANGE.TXT"));
        const QString source = QDir(m_home).filePath(QStringLiteral("../") + fileName);
        QVERIFY(linktest::writeFile(source, bytes));
        const int before = count(QStringLiteral("SELECT count(*) FROM Patient"));
        for (int round = 0; round < 2; ++round) {
            const LinkRun r = peltalink(m_home, {QStringLiteral("run"), source});
            QCOMPARE(r.answer, QByteArray("ok"));
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(patientRow(*m_db, name), row);
            // Once or twice, one patient more.
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Patient")), before + 1);
        }
        if (fileName.endsWith(QLatin1String(".txt")))
            QCOMPARE(linktest::readFile(m_home + QStringLiteral("/EXCHANGE.TXT")), QByteArray());
    }

    // Files that are no command: nothing happens, the program keeps answering.
    void filesThatAreNoCommand() {
        const int before = count(QStringLiteral("SELECT count(*) FROM Patient"));
        const QString exchange = m_home + QStringLiteral("/EXCHANGE.TXT");
        const QByteArray eleven = "A\r\nONZE\r\nLignes" + QByteArray("\r\n").repeated(9);
        QCOMPARE(eleven.count('\n'), 11);
        QByteArray junk(64 * 1024, '\0');
        for (qsizetype i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 7919 + 13) % 251);
        QByteArray tenThousand;
        for (int i = 0; i < 10000; ++i)
            tenThousand += "X\r\n";
        for (const QByteArray& bytes : {eleven, junk, tenThousand}) {
            QVERIFY(linktest::writeFile(exchange, bytes));
            const LinkRun r = peltalink(m_home, {QStringLiteral("run")});
            QCOMPARE(r.answer, QByteArray("ok"));
            QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Patient")), before);
        }
        // Eleven lines stay as they were; the others were read and emptied.
        QVERIFY(linktest::writeFile(exchange, eleven));
        QCOMPARE(peltalink(m_home, {QStringLiteral("run")}).exitCode, 0);
        QCOMPARE(linktest::readFile(exchange), eleven);
        QFile::remove(exchange);
    }
};

// On SQLite, and on the PostgreSQL server when the tests have one.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    LinkProgramTest test;
    return testsupport::runOnBackends(test, argc, argv);
}
#include "tst_link_program.moc"
