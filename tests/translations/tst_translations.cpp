// The English translations kept with the sources: each .ts file must be what lupdate extracts from the
// sources today, and no French source text may be left without its English text.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One translated component: its name and the source directories lupdate reads, and ts() gives its
// file, e.g. a name X gives translations/X_en.ts under the source root.
struct Component {
    QString name;
    QStringList sourceDirs; // absolute
    QString ts() const {
        return QDir(QStringLiteral(PELTA_SOURCE_ROOT))
            .filePath(QStringLiteral("translations/%1_en.ts").arg(name));
    }
};

// Parses PELTA_TS_COMPONENTS as "name=dir,dir|name=dir". For example, "a=src/x,src/y|b=src/z"
// gives two components. Empty entries are skipped, and an entry without '=' gives a component with
// no directories.
QList<Component> components() {
    QList<Component> list;
    for (const QString& entry :
         QStringLiteral(PELTA_TS_COMPONENTS).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        Component c;
        c.name = entry.section(QLatin1Char('='), 0, 0);
        for (const QString& dir :
             entry.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            c.sourceDirs << QDir(QStringLiteral(PELTA_SOURCE_ROOT)).filePath(dir);
        list << c;
    }
    return list;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The messages of a .ts file whose translation is missing: "context | source" for each.
QStringList untranslated(const QByteArray& ts, QString* error) {
    QStringList missing;
    QXmlStreamReader xml(ts);
    // Each translation is reported with the last context name and source read before it, so a
    // message's source must come before its translation, as in a .ts file.
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Vanished and obsolete messages are skipped before their text is read, so they are
            // never reported.
            if (type == QLatin1String("obsolete") || type == QLatin1String("vanished")) continue;
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A translation is missing if it is marked unfinished, even when it has text, or if it
            // is blank or only whitespace.
            if (type == QLatin1String("unfinished") || text.trimmed().isEmpty())
                missing << context + QStringLiteral(" | ") + source;
        }
    }
    // On a parse error the list holds only the messages met before it, so the caller must check
    // the error too.
    if (xml.hasError()) *error = xml.errorString();
    return missing;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

    static void componentRows() {
        // Shared by both data functions: one row per component, named after it.
        QTest::addColumn<QString>("ts");
        QTest::addColumn<QStringList>("sourceDirs");
        for (const Component& c : components())
            QTest::newRow(qPrintable(c.name)) << c.ts() << c.sourceDirs;
    }

private slots:
    void upToDateWithTheSources_data() { componentRows(); }
    void upToDateWithTheSources() {
        QFETCH(QString, ts);
        QFETCH(QStringList, sourceDirs);
        QVERIFY2(QFile::exists(ts), qPrintable(ts));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // lupdate rewrites a copy in a temporary directory, so the file kept with the sources is
        // never changed by the test.
        const QString copy = dir.filePath(QFileInfo(ts).fileName());
        QVERIFY(QFile::copy(ts, copy));
        // The copy keeps the source file's permissions, so it is made writable for lupdate.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(PELTA_SOURCE_ROOT));
        // -no-obsolete drops vanished messages and "-locations none" writes no file or line
        // references, so the output changes only when the texts change.
        lupdate.start(
            QStringLiteral(PELTA_LUPDATE),
            QStringList{QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none")}
                << sourceDirs << QStringLiteral("-ts") << copy);
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
        // Compared byte for byte, so any difference fails, layout included. The target named in
        // the message is the base name up to its first '_', e.g. X_en gives X.
        QVERIFY2(
            readAll(copy) == readAll(ts),
            qPrintable(QStringLiteral("%1 is out of date with the sources: run the target %2_lupdate and "
                                      "translate what it adds")
                           .arg(ts, QFileInfo(ts).baseName().section(QLatin1Char('_'), 0, 0))));
    }

    void everySourceTextTranslated_data() { componentRows(); }
    void everySourceTextTranslated() {
        QFETCH(QString, ts);
        QString error;
        const QStringList missing = untranslated(readAll(ts), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 texts without an English translation:\n%2")
                                                   .arg(missing.size())
                                                   .arg(missing.join(QLatin1Char('\n')))));
    }

    // The check itself: an unfinished or empty translation is reported, a finished one is not.
    void untranslatedMessagesAreFound() {
        // One message of each kind: finished, unfinished, empty and vanished; only the unfinished
        // and empty ones are expected.
        const QByteArray ts = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS><TS version="2.1" language="en" sourcelanguage="fr">
<context><name>A</name>
<message><source>Oui</source><translation>Yes</translation></message>
<message><source>Non</source><translation type="unfinished"></translation></message>
<message><source>Peut-être</source><translation></translation></message>
<message><source>Ancien</source><translation type="vanished">Old</translation></message>
</context></TS>)";
        QString error;
        QCOMPARE(untranslated(ts, &error),
                 (QStringList{QStringLiteral("A | Non"), QStringLiteral("A | Peut-être")}));
        QVERIFY(error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
