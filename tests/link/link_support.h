// What the link tests share: command files written as outside software writes them, peltalink run as a
// program, and a practice home with the link on.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>

#include <practice/ini_file.h>

namespace linktest {

// A text command: the letter, then the values of lines 2-12 (missing ones empty), Windows line breaks.
inline QByteArray textCommand(const QStringList& values) {
    QStringList lines = values;
    while (lines.size() < 12)
        lines << QString();
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Turns the link on in the home's settings (before the program starts).
inline bool enableLink(const QString& home) {
    practice::IniFile ini;
    if (!ini.load(home + QStringLiteral("/PELTA.INI"))) return false;
    ini.setBoolean(QStringLiteral("Options"), QStringLiteral("cbLink_Checked"), true,
                   practice::IniFile::BoolStyle::Word);
    return ini.save();
}

struct LinkRun {
    int exitCode = -1;
    QByteArray answer;
};

// Runs peltalink with `args` on `home` while this process's event loop keeps running (the program may be
// this process).
inline LinkRun peltalink(const QString& home, const QStringList& args) {
    QProcess p;
    QSignalSpy finished(&p, &QProcess::finished);
    p.start(QStringLiteral(PELTALINK_PATH), QStringList{QStringLiteral("--home"), home} + args);
    if (!finished.wait(60000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().trimmed()};
}

} // namespace linktest
