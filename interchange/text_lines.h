// Helpers of the text readers: a file's lines with their numbers, fields and numbers parsed strictly.
#pragma once
#include "recording.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace pelta::interchange {

// The translation context of the readers' messages.
class Interchange {
    Q_DECLARE_TR_FUNCTIONS(Interchange)
};

} // namespace pelta::interchange

namespace pelta::interchange::detail {

// The whole file (throws ReadError when it cannot be opened or is empty).
QByteArray readWholeFile(const QString& path);

// Walks the lines of a buffer ("\n" or "\r\n"); `number` is 1-based.
class LineCursor {
public:
    explicit LineCursor(const QByteArray& data)
        : data_(data.constData(), static_cast<size_t>(data.size())) {}
    bool next(std::string_view& line);
    int number() const { return number_; }

private:
    std::string_view data_;
    size_t pos_ = 0;
    int number_ = 0;
};

inline std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\f' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\f' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The whole field as a number, or nothing (text, empty, trailing characters, not finite).
inline std::optional<double> number(std::string_view s) {
    s = trimmed(s);
    if (s.empty()) return std::nullopt;
    if (s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Splits on one separator character, keeping empty fields.
std::vector<std::string_view> split(std::string_view s, char sep);

inline QString text(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace pelta::interchange::detail
