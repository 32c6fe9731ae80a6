// The command files of outside software read as values: the two layouts, their value rules and the files
// taken from a practice home (emptied, left alone, run once per version).
#include "command_files.h"
#include "link_command.h"
#include "picture_export.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace pelta::link;

namespace {

// Pads the values to twelve lines and ends each with a Windows line break, trailing one included;
// {"A"} gives "A" and eleven empty lines, each followed by CRLF.
QString twelveLines(const QStringList& values) {
    QStringList lines = values;
    while (lines.size() < 12)
        lines << QString();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A failed open is recorded as a test failure through QVERIFY, which returns from this helper
// only.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file reads as an empty array, so it compares equal to an emptied one; filesOfTheHome
// checks existence separately for that reason.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class LinkCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs raw file bytes with the text that decodeCommandText must produce, covering
    // both Unicode and the single-byte Windows encoding.
    void textEncodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QByteArray("Zo\xc3\xa9 C\xc5\x93ur") << QStringLiteral("Zoé Cœur");
        // The three leading bytes are the UTF-8 byte order mark, which must not reach the text.
        // The literal is split so that the "a" is not read as part of the \xa9 hex escape.
        QTest::newRow("utf-8 with mark") << QByteArray("\xef\xbb\xbfL\xc3\xa9"
                                                       "a")
                                         << QStringLiteral("Léa");
        // The same names as the Windows programs write them: é is 0xE9, œ 0x9C, € 0x80.
        QTest::newRow("windows-1252") << QByteArray("Zo\xe9 C\x9cur \x80") << QStringLiteral("Zoé Cœur €");
        // Plain ASCII decodes the same whichever encoding is chosen.
        QTest::newRow("ascii") << QByteArray("DUPONT") << QStringLiteral("DUPONT");
    }
    void textEncodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeCommandText(bytes), text);
    }

    void exchangeLayout() {
        // Eleven lines are not a command, whatever they hold.
        QVERIFY(
            !parseExchangeText(twelveLines({QStringLiteral("A")}).section(QStringLiteral("\r\n"), 0, 10)));
        // No result at all differs from a result with zero commands: a full twelve lines with a
        // bad letter, as in the loop below, still gives a result, but an empty one.
        QVERIFY(!parseExchangeText(QString()));
        // Only the first character of line 1 counts, and it must be one of A, M, R, S exactly.
        for (const QString& letter :
             {QStringLiteral("X"), QStringLiteral("a"), QStringLiteral(" "), QString()})
            QCOMPARE(parseExchangeText(twelveLines({letter, QStringLiteral("N")}))->size(), 0);
        // "Ajout" counts only by its first letter. " DUPONT " must come out trimmed, "féminin" as
        // "F", and "72.5" with a point as a number.
        const QList<LinkCommand> c = *parseExchangeText(
            twelveLines({QStringLiteral("Ajout"), QStringLiteral(" DUPONT "), QStringLiteral("Zoé"),
                         QStringLiteral("31/01/1980"), QStringLiteral("féminin"), QStringLiteral("72.5"),
                         QStringLiteral("175"), QStringLiteral("38.5"), QStringLiteral("1 rue Haute"),
                         QStringLiteral("69003"), QStringLiteral("Lyon"), QStringLiteral("0102030405")}));
        QCOMPARE(c.size(), 1);
        QCOMPARE(c[0].command, QLatin1Char('A'));
        // The text layout has no line for a key, so the key stays 0.
        QCOMPARE(c[0].externalKey, 0);
        QCOMPARE(c[0].name, QStringLiteral("DUPONT"));
        QCOMPARE(c[0].firstName, QStringLiteral("Zoé"));
        QCOMPARE(c[0].birthDate, QDate(1980, 1, 31));
        QCOMPARE(c[0].sex, QStringLiteral("F"));
        QCOMPARE(c[0].weight, 72.5);
        QCOMPARE(c[0].height, 175);
        QCOMPARE(c[0].shoeSize, 38.5);
        QCOMPARE(c[0].address, QStringLiteral("1 rue Haute"));
        QCOMPARE(c[0].postcode, QStringLiteral("69003"));
        QCOMPARE(c[0].city, QStringLiteral("Lyon"));
        QCOMPARE(c[0].phone, QStringLiteral("0102030405"));
        // Lines past the twelfth do not matter, nor does the kind of line break.
        QStringList many{QStringLiteral("S"), QStringLiteral("MARTIN"), QStringLiteral("Paul")};
        // Ten thousand extra lines, each a valid command letter, must neither add commands nor
        // disturb the first.
        for (int i = 0; i < 10000; ++i)
            many << QStringLiteral("R");
        // These lines are joined with a bare LF rather than CRLF.
        const auto fromMany = parseExchangeText(many.join(QLatin1Char('\n')));
        QCOMPARE(fromMany->value(0).command, QLatin1Char('S'));
        QCOMPARE(fromMany->value(0).name, QStringLiteral("MARTIN"));
    }

    // One value at a time through line 4 to 8 of a text command.
    void exchangeValues_data() {
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("shoe");
        QTest::addColumn<QDate>("birthDate");
        QTest::addColumn<QString>("sexLetter");
        QTest::addColumn<double>("weightValue");
        QTest::addColumn<int>("heightValue");
        QTest::addColumn<double>("shoeValue");
        // "72,5" takes a comma as its decimal separator, the form stored values use (see
        // storedNumbers).
        QTest::newRow("plain") << "31/01/1980"
                               << "M"
                               << "72,5"
                               << "175"
                               << "42" << QDate(1980, 1, 31) << "M" << 72.5 << 175 << 42.0;
        // Empty lines give defaults: no date, no sex, weight 1.0, height 0, shoe size 0.0.
        QTest::newRow("empty lines") << ""
                                     << ""
                                     << ""
                                     << ""
                                     << "" << QDate() << "" << 1.0 << 0 << 0.0;
        // Each of these is rejected and falls back to its default, except "homme", which still
        // reads as "M".
        QTest::newRow("unreadable") << "1980-01-31"
                                    << "homme"
                                    << "soixante"
                                    << "1m75"
                                    << "4 2" << QDate() << "M" << 1.0 << 0 << 0.0;
        // 31 February is no day, so the date is null. "1e3" is not taken as exponent notation. A
        // height must be whole, so "175.5" gives 0, and "42.5.1" is not a number.
        QTest::newRow("not a day") << "31/02/1980"
                                   << "F"
                                   << "1e3"
                                   << "175.5"
                                   << "42.5.1" << QDate() << "F" << 1.0 << 0 << 0.0;
        // "5.3.07" reads day.month.year with points and gives 5 March 2007. A leading point, a
        // leading plus and a trailing comma are all accepted: 0.5, 80 and 39.0.
        QTest::newRow("two-digit year, point") << "5.3.07"
                                               << "f"
                                               << ".5"
                                               << "+80"
                                               << "39," << QDate(2007, 3, 5) << "F" << 0.5 << 80 << 39.0;
        // Numbers that the six characters of the patient table cannot hold are not numbers.
        QTest::newRow("too long") << "01/01/1950"
                                  << "X"
                                  << "72.5000"
                                  << "1750000"
                                  << "99999999" << QDate(1950, 1, 1) << "X" << 1.0 << 0 << 0.0;
    }
    void exchangeValues() {
        QFETCH(QString, birth);
        QFETCH(QString, sex);
        QFETCH(QString, weight);
        QFETCH(QString, height);
        QFETCH(QString, shoe);
        const auto c =
            parseExchangeText(twelveLines({QStringLiteral("M"), QStringLiteral("N"), QStringLiteral("P"),
                                           birth, sex, weight, height, shoe}));
        // Every row, even one full of unreadable values, must still give exactly one command.
        QVERIFY(c && c->size() == 1);
        QTEST(c->at(0).birthDate, "birthDate");
        QTEST(c->at(0).sex, "sexLetter");
        QTEST(c->at(0).weight, "weightValue");
        QTEST(c->at(0).height, "heightValue");
        QTEST(c->at(0).shoeSize, "shoeValue");
    }

    // The settings-format layout reads [Patient] and [DossierMedical] keys. Its defaults differ
    // from the text layout's: the date 15 January 2003, weight 55, height 60 and shoe size 38.
    void couplageValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("birthDate");
        QTest::addColumn<QString>("sexLetter");
        QTest::addColumn<double>("weight");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("shoe");
        QTest::addColumn<int>("key");
        // Sexe=1 gives "M", DateNaissance is read as eight digits YYYYMMDD, and CleUnique becomes
        // the external key.
        QTest::newRow("eight digits")
            << "[Patient]\nCleUnique=4711\nNom=DUPONT\nPrenom=Jean\nSexe=1\nDateNaissance=19800131\n"
               "Pointure=42.5\n[DossierMedical]\nPoids=72.5\nTaille=175\n"
            << QDate(1980, 1, 31) << "M" << 72.5 << 175 << 42.5 << 4711;
        // Ten characters are another length: the fixed date.
        QTest::newRow("separators") << "[Patient]\nSexe=2\nDateNaissance=1980-01-31\n"
                                    << QDate(2003, 1, 15) << "F" << 55.0 << 60 << 38.0 << 0;
        // Sexe=2 gives "F", but an unknown code such as 9 gives no sex letter. A missing date
        // takes the fixed default.
        QTest::newRow("no date") << "[Patient]\nSexe=9\n"
                                 << QDate(2003, 1, 15) << "" << 55.0 << 60 << 38.0 << 0;
        // Unlike a missing or ten-character date, an eight-character date with month 13 gives a
        // null date, not the default. A non-numeric key gives 0, "H" no sex, and "175,5" falls
        // back to height 60.
        QTest::newRow("eight characters, no day")
            << "[Patient]\nDateNaissance=19801331\nSexe=H\nCleUnique=cle\nPointure=grand\n"
               "[DossierMedical]\nPoids=lourd\nTaille=175,5\n"
            << QDate() << "" << 55.0 << 60 << 38.0 << 0;
        // Sections and keys in any case; the first of a repeated key.
        QTest::newRow("any case")
            << "[PATIENT]\r\nsexe = 2\r\nSEXE=1\r\ndatenaissance=20000229\r\n[dossiermedical]\r\n"
               "POIDS=60,5\r\n"
            << QDate(2000, 2, 29) << "F" << 60.5 << 60 << 38.0 << 0;
    }
    // The settings-format layout always yields an add command ('A'), whatever the file holds.
    void couplageValues() {
        QFETCH(QString, text);
        const LinkCommand c = parseCouplage(text);
        QCOMPARE(c.command, QLatin1Char('A'));
        QTEST(c.birthDate, "birthDate");
        QTEST(c.sex, "sexLetter");
        QTEST(c.weight, "weight");
        QTEST(c.height, "height");
        QTEST(c.shoeSize, "shoe");
        QTEST(c.externalKey, "key");
    }

    // Adr1 and Adr2 are joined with one space into the address. With Adr1 alone, it stands
    // unchanged, with no trailing space.
    void couplageAddress() {
        const LinkCommand c =
            parseCouplage(QStringLiteral("[Patient]\nNom=MARTIN\nPrenom=Zoé\nAdr1=1 rue Haute\nAdr2=Bât. "
                                         "B\nCP=69003\nVille=Lyon\nTel1=0102\n"));
        QCOMPARE(c.name, QStringLiteral("MARTIN"));
        QCOMPARE(c.firstName, QStringLiteral("Zoé"));
        QCOMPARE(c.address, QStringLiteral("1 rue Haute Bât. B"));
        QCOMPARE(c.postcode, QStringLiteral("69003"));
        QCOMPARE(c.city, QStringLiteral("Lyon"));
        QCOMPARE(c.phone, QStringLiteral("0102"));
        QCOMPARE(parseCouplage(QStringLiteral("[Patient]\nAdr1=1 rue Haute\n")).address,
                 QStringLiteral("1 rue Haute"));
    }

    // Stored numbers use a decimal comma and drop any fractional part that is zero: 38 becomes
    // "38", not "38,0".
    void storedNumbers() {
        QCOMPARE(storedNumber(72.5), QStringLiteral("72,5"));
        QCOMPARE(storedNumber(38), QStringLiteral("38"));
        QCOMPARE(storedNumber(1), QStringLiteral("1"));
        QCOMPARE(storedNumber(0.25), QStringLiteral("0,25"));
    }

    // Junk never gives a value with control characters, and never more than one command.
    void binaryJunk() {
        // The fixed seed makes all 50 rounds of 4096 random bytes the same on every run.
        QRandomGenerator random(7);
        for (int round = 0; round < 50; ++round) {
            QByteArray bytes(4096, '\0');
            for (char& b : bytes)
                b = char(random.bounded(256));
            const QString text = decodeCommandText(bytes);
            const auto commands = parseExchangeText(text);
            // Junk may give no result or zero commands. Only when a command appears are its count
            // and characters checked.
            if (commands && !commands->isEmpty()) {
                QCOMPARE(commands->size(), 1);
                for (const QString& v :
                     {commands->at(0).name, commands->at(0).firstName, commands->at(0).city})
                    for (QChar ch : v)
                        QVERIFY(ch.category() != QChar::Other_Control && !ch.isNull());
            }
            const LinkCommand c = parseCouplage(text);
            // Even on junk, parseCouplage returns an add command rather than failing.
            QCOMPARE(c.command, QLatin1Char('A'));
        }
    }

    // A temporary folder stands in for a practice home, where takeCommands looks for Exchange.txt
    // first and couplage.ini second.
    void filesOfTheHome() {
        QTemporaryDir home;
        const QString exchange = home.filePath(QStringLiteral("Exchange.txt")); // any case
        // Eleven lines: nothing, and the file as it was.
        const QByteArray eleven = twelveLines({QStringLiteral("A"), QStringLiteral("DUPONT")})
                                      .section(QStringLiteral("\r\n"), 0, 10)
                                      .toLatin1() +
                                  "\r\n";
        // couplage.ini is written too, so that the next take shows it is skipped while
        // Exchange.txt exists, even though Exchange.txt holds no command.
        writeFile(exchange, eleven);
        writeFile(home.filePath(QStringLiteral("couplage.ini")), "[Patient]\nNom=MARTIN\n");
        // Eleven lines give no command and no error, and the file must keep its bytes.
        TakenCommands t = takeCommands(home.path(), {});
        QVERIFY(t.commands.isEmpty());
        QVERIFY(t.error.isEmpty());
        QCOMPARE(readFile(exchange), eleven);
        // Twelve lines: the command, and the file emptied; the settings-format file is not read while the
        // text file is there.
        writeFile(exchange, twelveLines({QStringLiteral("R"), QStringLiteral("DUPONT")}).toLatin1());
        t = takeCommands(home.path(), {});
        QCOMPARE(t.commands.size(), 1);
        QCOMPARE(t.commands[0].name, QStringLiteral("DUPONT"));
        // t.file reports which file the commands came from.
        QCOMPARE(t.file, exchange);
        // The text file is emptied but kept. An emptied Exchange.txt still blocks couplage.ini, so
        // the next take returns nothing.
        QVERIFY(QFile::exists(exchange));
        QCOMPARE(readFile(exchange), QByteArray());
        QVERIFY(takeCommands(home.path(), {}).commands.isEmpty());

        // Without the text file: the settings-format file, once per version.
        QVERIFY(QFile::remove(exchange));
        t = takeCommands(home.path(), {});
        QCOMPARE(t.commands.size(), 1);
        QCOMPARE(t.commands[0].name, QStringLiteral("MARTIN"));
        // A non-empty couplageMark identifies the version of couplage.ini just read. Passing it
        // back on the next call makes that same version give nothing.
        QVERIFY(!t.couplageMark.isEmpty());
        const QString mark = t.couplageMark;
        t = takeCommands(home.path(), mark);
        QVERIFY(t.commands.isEmpty());
        // A take that returns nothing also returns no mark.
        QVERIFY(t.couplageMark.isEmpty());
        // Rewritten, even with the same text, it runs again.
        QFile ini(home.filePath(QStringLiteral("couplage.ini")));
        QVERIFY(ini.open(QIODevice::ReadWrite));
        // Only the modification time moves, 5 seconds ahead, with the text unchanged. A new mark
        // then shows that the mark follows the file's time.
        QVERIFY(ini.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        ini.close();
        t = takeCommands(home.path(), mark);
        QCOMPARE(t.commands.size(), 1);
        QVERIFY(t.couplageMark != mark);
        // New text under the last mark is read too.
        writeFile(home.filePath(QStringLiteral("couplage.ini")), "[Patient]\nNom=DURAND\n");
        t = takeCommands(home.path(), t.couplageMark);
        QCOMPARE(t.commands.value(0).name, QStringLiteral("DURAND"));
        // No file at all: nothing, no error.
        QVERIFY(QFile::remove(home.filePath(QStringLiteral("couplage.ini"))));
        t = takeCommands(home.path(), {});
        // With neither file present: no commands, no file and no error.
        QVERIFY(t.commands.isEmpty() && t.file.isEmpty() && t.error.isEmpty());
    }

    // The type letter, in either case, picks STA, DYN or POS, and any other letter gives the bare
    // prefix "no". The three numbers follow, joined by underscores, and "_back" is added for the
    // back view. The format is trimmed and lowercased, and any value other than bmp or jpg becomes
    // bmp.
    void pictureNames() {
        const struct {
            const char* type;
            bool back;
            const char* format;
            const char* name;
        } cases[] = {
            {"S", false, "bmp", "STA_1_2_3.bmp"}, {"D", true, "jpg", "DYN_1_2_3_back.jpg"},
            {"P", false, "JPG", "POS_1_2_3.jpg"}, {"C", false, "png", "no1_2_3.bmp"},
            {"W", true, "", "no1_2_3_back.bmp"},  {"s", false, " Jpg ", "STA_1_2_3.jpg"},
        };
        for (const auto& c : cases)
            QCOMPARE(pictureName(QString::fromLatin1(c.type), 1, 2, 3, c.back, QString::fromLatin1(c.format)),
                     QString::fromLatin1(c.name));
    }

    // Folder names never leave the exchange directory and never vanish.
    void patientFolders() {
        // Name and first name are run together. Slash, backslash, tab, colon, dollar and dots (as
        // in "..") become underscores, while apostrophes, hyphens and accents stay. Results with
        // nothing usable become "patient_" plus the number, and length is capped at 100
        // characters.
        const struct {
            QString name, firstName, folder;
        } cases[] = {
            {QStringLiteral("DUPONT"), QStringLiteral("Zoé"), QStringLiteral("DUPONTZoé")},
            {QStringLiteral("D'ARC"), QStringLiteral("Jeanne-Marie"), QStringLiteral("D'ARCJeanne-Marie")},
            {QStringLiteral("../.."), QStringLiteral(""), QStringLiteral("patient_7")},
            {QStringLiteral(".."), QStringLiteral("x"), QStringLiteral("__x")},
            {QStringLiteral("/etc"), QStringLiteral("\\srv\\c$"), QStringLiteral("_etc_srv_c_")},
            {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("patient_7")},
            {QStringLiteral("A\tB"), QStringLiteral("C:D"), QStringLiteral("A_BC_D")},
            {QString(200, QLatin1Char('N')), QStringLiteral("P"), QString(100, QLatin1Char('N'))},
        };
        for (const auto& c : cases)
            QCOMPARE(patientFolderName(c.name, c.firstName, 7), c.folder);
    }

    // The first argument fills the "res:" line. With no second picture, the file lists one "fil:"
    // block.
    void parameterFile() {
        const QStringList plain = parameterLines(3, QStringLiteral("/x/a.bmp"), QString());
        QCOMPARE(plain, (QStringList{"OUVERTURE STENZA PARAMETREE", "V1.1", "wsp: 1200", "hsp: 1200",
                                     "res: 3", "fil: /x/a.bmp", "wpi: 1150", "hpi: 1150", "cen: 1", "iap: 1",
                                     "ndl: ", "eoo: ", "eof: ", ""}));
        // With a second picture, the back picture's "fil:" block comes first with the extra "hmm:"
        // and "alt:" lines, then "iap: 1" and the front picture. The list ends with an empty
        // element, as in the single case.
        const QStringList pair =
            parameterLines(5, QStringLiteral("/x/a.bmp"), QStringLiteral("/x/a_back.bmp"));
        QCOMPARE(pair, (QStringList{"OUVERTURE STENZA PARAMETREE", "V1.1", "wsp: 1200", "hsp: 1200", "res: 5",
                                    "fil: /x/a_back.bmp", "wpi: 1150", "hpi: 1150", "cen: 1",
                                    "hmm: ", "alt: ", "ndl: ", "eoo: ", "iap: 1", "fil: /x/a.bmp",
                                    "ndl: ", "eoo: ", "eof: ", ""}));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(LinkCommandsTest)
#include "tst_link_commands.moc"
