// The catch-all every entry of a run-time module's table goes through: an exception must never
// unwind into a host that may be built by another compiler or hold locks across the call. Plain
// C++, no Qt, header only, so that every module can use it.
#pragma once

#include <type_traits>

namespace vornel {

// Runs body and answers failure instead of any exception it throws.
template <typename Result, typename Body> Result GuardedCall(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

// The same for an entry with nothing to answer: an exception is swallowed.
template <typename Body> void GuardedCall(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

// GuardedEntry<&Fn, failure>::Call is Fn behind the catch-all, answering failure (converted to Fn's
// result type; ignored for void) when Fn throws. Meant for filling module tables.
template <auto Fn, auto Failure = 0> struct GuardedEntry;

template <typename Result, typename... Args, bool NoThrow, Result (*Fn)(Args...) noexcept(NoThrow),
          auto Failure>
struct GuardedEntry<Fn, Failure> {
    static Result Call(Args... args) noexcept {
        if constexpr (std::is_void_v<Result>) {
            GuardedCall([&] { Fn(args...); });
        } else {
            return GuardedCall(static_cast<Result>(Failure), [&] { return Fn(args...); });
        }
    }
};

template <auto Fn, auto Failure = 0> inline constexpr auto Guarded = &GuardedEntry<Fn, Failure>::Call;

} // namespace vornel
