// The libcurl entry points the player uses, bound to libcurl the first time one is called. Linked
// directly, libcurl maps its TLS, Kerberos, LDAP and SSH libraries (some 7 MiB and a few dozen
// files) into every start, though most runs never make a request.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <dlfcn.h>

#include <cstdarg>

namespace {

// One pointer for each libcurl function the program calls. All stay null unless every one of them
// was found, so each wrapper below sees either the whole library or none of it.
struct CurlEntries {
    CURLcode (*globalInit)(long) = nullptr;
    void (*globalCleanup)() = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    // The multi interface, for transfers that must end at once when asked to.
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;

    // A libcurl that lacks any single entry, such as one without curl_multi_poll, counts as absent
    // rather than half usable.
    bool Complete() const {
        return globalInit && globalCleanup && easyInit && easySetopt && easyGetinfo && easyPerform &&
               easyCleanup && easyStrerror && slistAppend && slistFreeAll && multiInit && multiAddHandle &&
               multiRemoveHandle && multiPerform && multiPoll && multiInfoRead && multiCleanup;
    }
};

template <typename Function> void Bind(void* library, const char* name, Function& entry) {
    // dlsym gives null for a missing name, which Complete then catches.
    entry = reinterpret_cast<Function>(dlsym(library, name));
}

// Bound once for the process (thread-safe static); the library stays loaded to the end. Without
// libcurl every call fails as curl reports a failed start, and the callers' error paths take over.
const CurlEntries& Curl() {
    // Initialised once, on the first call from any thread, as C++ guarantees for a local static;
    // later calls only read it.
    static const CurlEntries entries = [] {
        CurlEntries e;
        // RTLD_NOW makes dlopen fail at once when libcurl's own dependencies cannot be resolved,
        // instead of failing at a later call.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return e;
        Bind(library, "curl_global_init", e.globalInit);
        Bind(library, "curl_global_cleanup", e.globalCleanup);
        Bind(library, "curl_easy_init", e.easyInit);
        Bind(library, "curl_easy_setopt", e.easySetopt);
        Bind(library, "curl_easy_getinfo", e.easyGetinfo);
        Bind(library, "curl_easy_perform", e.easyPerform);
        Bind(library, "curl_easy_cleanup", e.easyCleanup);
        Bind(library, "curl_easy_strerror", e.easyStrerror);
        Bind(library, "curl_slist_append", e.slistAppend);
        Bind(library, "curl_slist_free_all", e.slistFreeAll);
        Bind(library, "curl_multi_init", e.multiInit);
        Bind(library, "curl_multi_add_handle", e.multiAddHandle);
        Bind(library, "curl_multi_remove_handle", e.multiRemoveHandle);
        Bind(library, "curl_multi_perform", e.multiPerform);
        Bind(library, "curl_multi_poll", e.multiPoll);
        Bind(library, "curl_multi_info_read", e.multiInfoRead);
        Bind(library, "curl_multi_cleanup", e.multiCleanup);
        // A partial binding is thrown away whole.
        return e.Complete() ? e : CurlEntries{};
    }();
    return entries;
}

} // namespace

extern "C" {

// These definitions carry libcurl's own names, so callers include curl/curl.h and call them as
// usual. When unbound, each returns the failure its caller already handles.
CURLcode curl_global_init(long flags) {
    return Curl().globalInit ? Curl().globalInit(flags) : CURLE_FAILED_INIT;
}

// Cleanup without a library has nothing to undo.
void curl_global_cleanup() {
    if (Curl().globalCleanup)
        Curl().globalCleanup();
}

CURL* curl_easy_init() {
    return Curl().easyInit ? Curl().easyInit() : nullptr;
}

// The value's type follows from the option's number, as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    const auto setopt = Curl().easySetopt;
    if (!setopt)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result = CURLE_BAD_FUNCTION_ARGUMENT;
    // Option numbers are a type base plus an index (in curl.h, long from 0, object pointer from
    // 10000, function pointer from 20000, curl_off_t from 30000, blob from 40000). So CURLOPT_URL,
    // 10002, is read as void*, and CURLOPT_TIMEOUT, 13, as long. Callers must therefore pass a
    // long, such as 1L, for a long option.
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = setopt(curl, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = setopt(curl, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = setopt(curl, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = setopt(curl, option, va_arg(args, curl_off_t));
    else
        result = setopt(curl, option, va_arg(args, void*));
    va_end(args);
    return result;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    const auto getinfo = Curl().easyGetinfo;
    if (!getinfo)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    // Every CURLINFO target is a pointer, whatever it points to, so reading one void* fits all of
    // them.
    void* target = va_arg(args, void*);
    va_end(args);
    return getinfo(curl, info, target);
}

CURLcode curl_easy_perform(CURL* curl) {
    return Curl().easyPerform ? Curl().easyPerform(curl) : CURLE_FAILED_INIT;
}

void curl_easy_cleanup(CURL* curl) {
    if (Curl().easyCleanup)
        Curl().easyCleanup(curl);
}

const char* curl_easy_strerror(CURLcode code) {
    // A fixed message, so error paths that print the reason still have text to show.
    return Curl().easyStrerror ? Curl().easyStrerror(code) : "libcurl could not be loaded";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    // Null is what libcurl itself returns when an append fails.
    return Curl().slistAppend ? Curl().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    if (Curl().slistFreeAll)
        Curl().slistFreeAll(list);
}

CURLM* curl_multi_init() {
    return Curl().multiInit ? Curl().multiInit() : nullptr;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
    // Without the library, the multi calls report CURLM_INTERNAL_ERROR.
    return Curl().multiAddHandle ? Curl().multiAddHandle(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
    return Curl().multiRemoveHandle ? Curl().multiRemoveHandle(multi, curl) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    return Curl().multiPerform ? Curl().multiPerform(multi, running) : CURLM_INTERNAL_ERROR;
}

// The caller's extra descriptors and timeout are passed through unchanged.
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int extraCount, int timeoutMs,
                          int* ready) {
    return Curl().multiPoll ? Curl().multiPoll(multi, extra, extraCount, timeoutMs, ready)
                            : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    // Null means no message is waiting, so a loop that drains messages ends at once.
    return Curl().multiInfoRead ? Curl().multiInfoRead(multi, left) : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    return Curl().multiCleanup ? Curl().multiCleanup(multi) : CURLM_INTERNAL_ERROR;
}

} // extern "C"
