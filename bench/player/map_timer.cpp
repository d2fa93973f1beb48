// Times a program's start to the X MapNotify of its window with a given title: the clock starts
// just before the fork and stops at the event, so no polling interval inflates either side.
// Usage: map_timer TITLE PROGRAM [ARGS...]. The window is the first with that title still mapped once
// nothing has mapped or unmapped for a second. Prints the milliseconds on one line and on the next
// how many other windows mapped before it (a flashed busy window), ends the program (SIGTERM) and
// exits 0; exits 1 when no such window settled within 20 s or the program ended first.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::optional<std::string> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!reply || reply->format != 8)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), static_cast<size_t>(length));
}

std::string Title(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmName) {
    if (auto name = Property(c, window, netWmName))
        return *name;
    return Property(c, window, XCB_ATOM_WM_NAME).value_or(std::string());
}


void EndChild(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, &status, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_timer TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    int screenIndex = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenIndex);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenIndex; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
    xcb_flush(c);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const Clock::time_point deadline = start + std::chrono::seconds(20);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    // Every window a user could see, in map order, and whether it is still up. A window that maps
    // with the title and goes again (a busy window shown during start-up) is not the main window.
    struct Mapped {
        xcb_window_t window;
        Clock::time_point at;
        bool titled;
        bool up;
    };
    std::vector<Mapped> mapped;
    Clock::time_point lastChange = start;
    const auto settled = [&] {
        return Clock::now() - lastChange > std::chrono::milliseconds(1000) &&
               std::any_of(mapped.begin(), mapped.end(), [](const Mapped& m) { return m.titled && m.up; });
    };
    while (Clock::now() < deadline && !settled()) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
            std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(raw);
            const Clock::time_point now = Clock::now();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
                if (map->override_redirect)
                    continue; // tooltips and menus
                mapped.push_back({map->window, now, Title(c, map->window, netWmName) == title, true});
                lastChange = now;
            } else if (type == XCB_UNMAP_NOTIFY) {
                const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event.get());
                for (Mapped& m : mapped)
                    if (m.window == unmap->window && m.up) {
                        m.up = false;
                        lastChange = now;
                    }
            }
        }
        if (xcb_connection_has_error(c))
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "%s ended before its window mapped\n", argv[2]);
            xcb_disconnect(c);
            return 1;
        }
        poll(&fd, 1, 50);
    }
    for (size_t i = 0; i < mapped.size(); ++i) {
        if (!mapped[i].titled || !mapped[i].up)
            continue;
        std::printf("%.1f\n%zu\n", std::chrono::duration<double, std::milli>(mapped[i].at - start).count(), i);
        EndChild(child);
        xcb_disconnect(c);
        return 0;
    }
    std::fprintf(stderr, "the window \"%s\" did not map\n", title.c_str());
    EndChild(child);
    xcb_disconnect(c);
    return 1;
}
