// The local socket through which other programs reach the running practice program of a practice home, as
// the client side sees it: the socket's name and one request line with its answer line.
//
// Lines (ASCII, one per request, ending with "\n"):
//   msg <message> <wParam> <lParam>         a window message (numbers in decimal or 0x… hexadecimal)
//   msg <0x7F17> <PK_PAT> <PK_EXA> <PK_MES> the same message unpacked: keys of any size
//   raise                                   bring the window forward
// Answers: "ok", "busy" (a record is being edited, or a command file is running: nothing was done, a command
// file is left as it was) or "error <reason>".
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace pelta::link {

// The socket's name for a practice home: the program's name and a hash of the home's absolute path.
QString channelName(const QString& home);

struct Reply {
    enum Kind { NoInstance, NoAnswer, Answered };
    Kind kind = NoInstance;
    QByteArray line; // the answer without its line break (Answered only)
    QByteArray word() const { return line.split(' ').value(0); }
};

// Sends `line` to the program running on `home` and waits up to `timeoutMs` for the connection, then up to
// `answerMs` for its answer (a command file may ask the user a question before it is answered).
Reply request(const QString& home, const QByteArray& line, int timeoutMs = 3000, int answerMs = 3000);

} // namespace pelta::link
