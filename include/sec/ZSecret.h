// The exports of the password store ZSecret, loaded by name ("ZSecret") when present.
#pragma once

#include "ZDefs.h"

// Items are keyed by two texts, the server as the configuration writes it and the user
// name; texts are UTF-16 (UTF-8 inside the store). No call ever prompts or waits for the
// user: a locked keyring, a missing default collection, no session bus and no secret
// service answer failure at once, and a service that does not answer makes each call fail
// within 5 s as a whole.

// The stored password, NUL-terminated into out (capacity units with the terminator);
// its length, or -1 when there is none, no store, or it does not fit (out then holds "").
using SecLookupFn = int (*)(const zchar* server, const zchar* user, zchar* out,
                            int capacity);                                       // "SecLookup"
// Stores or replaces the password in the default collection, only when that collection
// exists and is unlocked; 1 when stored.
using SecStoreFn = int (*)(const zchar* server, const zchar* user,
                           const zchar* password);                               // "SecStore"
// Removes the item; 1 when none is left (also when there was none), 0 when there is no
// store or an item could not be removed.
using SecDeleteFn = int (*)(const zchar* server, const zchar* user);             // "SecDelete"
