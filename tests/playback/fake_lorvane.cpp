// A stand-in tag library for the binding's tests. It notices when two calls run at once, which the
// real library cannot survive.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace {
std::atomic<int> inside{0};
std::atomic<int> overlaps{0};
std::string lastName;

struct CallGuard {
    CallGuard() {
        if (inside.fetch_add(1) != 0)
            overlaps.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ~CallGuard() { inside.fetch_sub(1); }
};
} // namespace

extern "C" __attribute__((visibility("default"))) void Get_Tag2List(const char* fileName, char** nameSlot) {
    CallGuard guard;
    const size_t n = std::strlen(fileName);
    if (n > 4 && std::strcmp(fileName + n - 4, ".mp3") == 0) {
        lastName = "Fake- Name";
        *nameSlot = lastName.data();
    }
}

#ifndef FAKE_LORVANE_WITHOUT_DIALOG
extern "C" __attribute__((visibility("default"))) std::uintptr_t ShowTagDLGFromFile(const char*,
                                                                                    std::uintptr_t owner) {
    CallGuard guard;
    return owner + 1;
}
#endif

extern "C" __attribute__((visibility("default"))) int FakeLorvaneOverlaps() {
    return overlaps.load();
}
