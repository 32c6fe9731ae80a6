// The outcome of a data-layer service: a value, or a failure carrying the message the windows show. Services
// return these instead of throwing, so that no store error reaches a window's slot or the event loop.
#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace pelta {

// Why a service call failed: `message` is translated and ready to show; `code` is the store's error code
// (store::ErrorCode) or 0 for a refusal of the service's own rules; `object` names the table or file.
struct Failure {
    QString message;
    int code = 0;
    QString object;
};

// A value of type T or a Failure. Result<void> (Status) carries only success or failure.
template <typename T> class Result {
public:
    Result(T value)
        : m_value(std::move(value)) {}
    Result(Failure failure)
        : m_failure(std::move(failure)) {}
    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // The value; only valid when ok().
    const T& value() const { return *m_value; }
    T valueOr(T fallback) const { return ok() ? *m_value : std::move(fallback); }
    // The failure; only meaningful when !ok().
    const Failure& failure() const { return m_failure; }
    const QString& message() const { return m_failure.message; }

private:
    std::optional<T> m_value;
    Failure m_failure;
};

template <> class Result<void> {
public:
    Result() = default;
    Result(Failure failure)
        : m_ok(false)
        , m_failure(std::move(failure)) {}
    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const Failure& failure() const { return m_failure; }
    const QString& message() const { return m_failure.message; }

private:
    bool m_ok = true;
    Failure m_failure;
};

using Status = Result<void>;

} // namespace pelta
