#pragma once

// The contract between the player and the VK API component Modules/Netvora.so. Only C types cross
// it; texts are NUL-terminated UTF-8. The player copies a returned text at once and never frees it.

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Results of Login.
enum {
    NETVORA_LOGIN_OK = 0,
    NETVORA_LOGIN_WRONG_PASSWORD = -1, // the OAuth server refused the login or password (or none was given)
    NETVORA_LOGIN_ACCESS_ERROR = -2,   // any other error answer, a refused token, HTTP 4xx/5xx
    NETVORA_LOGIN_NO_CONNECTION = -3   // connect or name lookup failure, time-out
};

// Results of CallMethod.
enum {
    NETVORA_CALL_OK = 0,             // *answer holds the body (a VK error object is an answer too)
    NETVORA_CALL_ACCESS_ERROR = -2,  // HTTP 4xx/5xx or a transfer failure other than the connection
    NETVORA_CALL_NO_CONNECTION = -3, // connect or name lookup failure, time-out
    NETVORA_CALL_NOT_SIGNED_IN = -4, // Login has not succeeded in this run
    NETVORA_CALL_BAD_ARGUMENT = -5   // no method name, or one with characters other than A-Z a-z 0-9 . _
};

// Seek origins and read statuses of NetvoraStream (the values of their COM counterparts).
enum { NETVORA_SEEK_SET = 0, NETVORA_SEEK_CUR = 1, NETVORA_SEEK_END = 2 };
enum { NETVORA_S_OK = 0, NETVORA_S_FALSE = 1, NETVORA_E_INVALIDARG = -2147024809 };

// A read-only answer body. Owned by the caller from CallMethod on; Release frees it.
// Used by one thread at a time.
typedef struct NetvoraStream NetvoraStream;
struct NetvoraStream {
    // Copies up to count bytes from the position on and advances it. NETVORA_S_OK whenever bytes were
    // delivered; NETVORA_S_FALSE with *bytesRead = 0 at the end. bytesRead may be null.
    int32_t (*Read)(NetvoraStream* self, void* buffer, uint32_t count, uint32_t* bytesRead);
    // Moves the position; a target before 0 gives NETVORA_E_INVALIDARG and leaves it. Past the end is
    // allowed (reads there deliver nothing). newPosition may be null.
    int32_t (*Seek)(NetvoraStream* self, int64_t offset, int32_t origin, uint64_t* newPosition);
    void (*Release)(NetvoraStream* self);
};

// The 13 operations of the contract, in slot order, and the player's own additions after them.
// Members are never reordered.
typedef struct NetvoraApiTable {
    // 0: prepares the HTTP client and reads the saved sign-in. Main thread, once before anything else.
    bool (*Initialize)(uintptr_t instance, uintptr_t appWindow, uintptr_t reserved);
    // 1: releases the HTTP client and forgets every credential held in memory. At shut-down.
    void (*Finalize)(void);
    // 2, 3: the credentials of the next Login. Kept in memory only; the password is forgotten by Login.
    void (*SetLogin)(const char* login);
    void (*SetPassword)(const char* password);
    // 4: the login of the last successful sign-in, or "".
    const char* (*GetSavedLogin)(void);
    // 5, 6: no password is ever kept, so the value is 0 and its text is always "".
    uintptr_t (*GetSavedPasswordData)(void);
    const char* (*SavedPasswordText)(uintptr_t data);
    // 7: the player's answer to a -1 of a sign-in it did not start: the pending credentials are dropped.
    void (*LoginRejected)(bool rejected);
    // 8: signs in; one of NETVORA_LOGIN_*. Calls are serialised inside.
    int32_t (*Login)(void);
    // 9: reserved; present and never called.
    void (*Reserved)(void);
    // 10: true after a successful Login of this run. Any thread.
    bool (*IsLoggedIn)(void);
    // 11: calls the VK API method by name with the parameter text (form-encoded pairs joined by "&")
    // as an HTTP POST; one of NETVORA_CALL_*. *answer is a new stream on NETVORA_CALL_OK, else null.
    // Any thread; calls from several threads may overlap.
    int32_t (*CallMethod)(const char* method, const char* params, NetvoraStream** answer);
    // 12: the signed-in user's VK id in decimal digits, or "". Any thread; the text stays valid until
    // the next call of GetUserId or GetSavedLogin on the same thread.
    const char* (*GetUserId)(void);
    // 13: ends every Login and CallMethod in flight at once (they answer NO_CONNECTION), so that a
    // server that does not answer never holds up the player's exit. With refuseLater, calls that
    // start afterwards end the same way until the next Initialize. Any thread.
    void (*CancelCalls)(bool refuseLater);
} NetvoraApiTable;

// The module's only export. Never returns null.
typedef const NetvoraApiTable* (*NetvoraInitApiFn)(void);
#define NETVORA_ENTRY_NAME "InitAPI"

#ifdef __cplusplus
}
#endif
