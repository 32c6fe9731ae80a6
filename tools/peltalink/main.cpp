// peltalink: a client of the practice program's local socket, as outside software uses it.
//
//   peltalink [--home DIR] run [FILE]       FILE (if given) becomes the home's command file ("COUPLAGE.INI"
//                                           for a name ending in ".ini", "EXCHANGE.TXT" otherwise), written
//                                           under another name then renamed; then the program runs it
//   peltalink [--home DIR] patient PK_PAT   the patient becomes current
//   peltalink [--home DIR] show PK_PAT [PK_EXA [PK_MES]]
//                                           patient, examination and measurement shown (keys of any size)
//
// The program's answer is printed. Exit status: 0 "ok", 1 "error", 2 "busy", 3 no program answered, 4 bad
// arguments or a command file that could not be written.
#include "command_files.h"
#include "link_channel.h"

#include <practice/files.h>
#include <practice/home.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {

enum Exit { Ok = 0, Error = 1, Busy = 2, NoProgram = 3, Usage = 4 };

int fail(int code, const QString& text) {
    std::fprintf(stderr, "peltalink: %s\n", qPrintable(text));
    return code;
}

// Puts `source` into the home under the command file's name, in one step: the program never reads half a
// file.
bool placeCommandFile(const QString& home, const QString& source, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(source);
        return false;
    }
    const bool settings = source.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
    const QString name =
        QString::fromLatin1(settings ? pelta::link::kCouplageFile : pelta::link::kExchangeFile);
    const QString target = practice::findFileNoCase(home, name);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit()) {
        *error = QStringLiteral("cannot write %1").arg(target);
        return false;
    }
    return true;
}

bool readKey(const QString& text, qint64* key) {
    bool ok = false;
    *key = text.toLongLong(&ok);
    return ok && *key >= 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("peltalink"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Drives the running practice program of a practice home."));
    parser.addHelpOption();
    const QCommandLineOption homeOption(QStringLiteral("home"), QStringLiteral("Practice home."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption waitOption(QStringLiteral("wait"),
                                        QStringLiteral("Seconds to wait for the answer (default 60: the "
                                                       "program may ask its user a question first)."),
                                        QStringLiteral("SECONDS"), QStringLiteral("60"));
    parser.addOption(homeOption);
    parser.addOption(waitOption);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("run [FILE] | patient PK_PAT | "
                                                                           "show PK_PAT [PK_EXA [PK_MES]]"));
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    const QString home = practice::resolveHome(parser.value(homeOption));
    const int waitMs = qBound(1, parser.value(waitOption).toInt(), 3600) * 1000;

    QByteArray line;
    const QString command = args.value(0);
    if (command == QLatin1String("run") && args.size() <= 2) {
        if (args.size() == 2) {
            QString error;
            if (!placeCommandFile(home, args[1], &error)) return fail(Usage, error);
        }
        line = "msg 0x7F13 0 0";
    } else if (command == QLatin1String("patient") && args.size() == 2) {
        qint64 key = 0;
        if (!readKey(args[1], &key) || key == 0) return fail(Usage, QStringLiteral("bad patient key"));
        line = "msg 0x7F13 " + QByteArray::number(key) + " 0";
    } else if (command == QLatin1String("show") && args.size() >= 2 && args.size() <= 4) {
        qint64 keys[3] = {0, 0, 0};
        for (qsizetype i = 1; i < args.size(); ++i)
            if (!readKey(args[i], &keys[i - 1]))
                return fail(Usage, QStringLiteral("bad key %1").arg(args[i]));
        line = "msg 0x7F17 " + QByteArray::number(keys[0]) + ' ' + QByteArray::number(keys[1]) + ' ' +
               QByteArray::number(keys[2]);
    } else {
        parser.showHelp(Usage);
    }

    const pelta::link::Reply reply = pelta::link::request(home, line, 3000, waitMs);
    if (reply.kind == pelta::link::Reply::NoInstance)
        return fail(NoProgram, QStringLiteral("no practice program runs on %1").arg(home));
    if (reply.kind == pelta::link::Reply::NoAnswer)
        return fail(NoProgram, QStringLiteral("the practice program on %1 did not answer").arg(home));
    std::printf("%s\n", reply.line.constData());
    const QByteArray word = reply.word();
    return word == "ok" ? Ok : word == "busy" ? Busy : Error;
}
