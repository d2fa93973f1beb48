// Waits for what another thread (the engine's output, a worker, a server) brings about: polls until
// the condition holds or a generous deadline passes, so a slow or loaded machine only makes a test
// slower, never wrong. Use it in place of a sleep followed by an expectation.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// True once done() holds; false when it still does not after ms milliseconds.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
