/*
 * Provides the readers' shared text handling: ReadError formats "file:line: message",
 * readWholeFile loads a file into memory once, LineCursor hands out its lines as views into that
 * buffer, and split cuts a line into fields. The views stay valid only while the QByteArray from
 * readWholeFile lives.
 */
#include "text_lines.h"

#include <QFile>

namespace pelta::interchange {

ReadError::ReadError(const QString& file, int line, const QString& message)
    : std::runtime_error(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message).toStdString())
    , line_(line) {}

namespace detail {

QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReadError(path, 0, Interchange::tr("impossible d'ouvrir le fichier (%1)").arg(f.errorString()));
    QByteArray data = f.readAll();
    if (data.isEmpty()) throw ReadError(path, 0, Interchange::tr("le fichier est vide"));
    return data;
}

bool LineCursor::next(std::string_view& line) {
    // A file ending in "\n" yields no empty last line: pos_ then equals the size and next returns
    // false.
    if (pos_ >= data_.size()) return false;
    const size_t end = data_.find('\n', pos_);
    const size_t stop = end == std::string_view::npos ? data_.size() : end;
    line = data_.substr(pos_, stop - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = stop + 1;
    ++number_;
    return true;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t k = s.find(sep, start);
        if (k == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, k - start));
        start = k + 1;
    }
}

} // namespace detail
} // namespace pelta::interchange
