// The single place where the practice program turns store exceptions into failures. Every service runs its
// store work through attempt(); nothing the store throws goes further up.
#pragma once

#include "result.h"

#include <exception>
#include <type_traits>

namespace store {
class StoreError;
}

namespace pelta {

// The message shown for a store failure: a lock by another workstation gets its own explanation; any other
// error shows the store's message (which names the table, file or server).
Failure failureOf(const store::StoreError& e);
// A failure for an unexpected exception (not a store error): its text, or a generic message.
Failure unexpectedFailure(const std::exception* e);

// Runs `work` (returning T, or void) and returns its value, or the failure of the exception it threw.
template <typename F> auto attempt(F&& work) -> Result<std::invoke_result_t<F>>;
// Same for work that already returns a Result<T>: its own failures and the store's are merged.
template <typename F> auto attemptResult(F&& work) -> std::invoke_result_t<F>;

} // namespace pelta

#include "store/error.h"

namespace pelta {

template <typename F> auto attempt(F&& work) -> Result<std::invoke_result_t<F>> {
    using T = std::invoke_result_t<F>;
    try {
        if constexpr (std::is_void_v<T>) {
            work();
            return Result<void>();
        } else {
            return Result<T>(work());
        }
    } catch (const store::StoreError& e) {
        return failureOf(e);
    } catch (const std::exception& e) {
        return unexpectedFailure(&e);
    }
}

template <typename F> auto attemptResult(F&& work) -> std::invoke_result_t<F> {
    try {
        return work();
    } catch (const store::StoreError& e) {
        return failureOf(e);
    } catch (const std::exception& e) {
        return unexpectedFailure(&e);
    }
}

} // namespace pelta
