#pragma once
#include <log/engine_log.h>

#include <QString>
#include <exception>

namespace pelta::engine {

// Runs the body of an export; any exception becomes `failure` and a line in the engine log.
template <typename R, typename F> R guarded(const char* name, R failure, F&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& e) {
        try {
            logLine(QLatin1String(name) + QStringLiteral(" : ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
        }
    } catch (...) {
        try {
            logLine(QLatin1String(name) + QStringLiteral(" : unknown error"));
        } catch (...) {
        }
    }
    return failure;
}

template <typename F> void guardedVoid(const char* name, F&& body) noexcept {
    guarded(name, 0, [&] {
        body();
        return 0;
    });
}

// Text out: copies `text` (UTF-8) into the caller's buffer, cut to the capacity and terminated; returns the
// full length.
int32_t copyText(const QString& text, char* buffer, int32_t capacity) noexcept;

// Compares a public constant of the C header with the engine's own value of another enumeration type, for the
// static_asserts that tie them together.
constexpr bool same(long a, long b) {
    return a == b;
}

} // namespace pelta::engine
