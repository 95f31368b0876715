// Rules for names that outside parties (the server, page scripts) hand in to be joined to
// one of the system's folders.
#pragma once

#include "ZDefs.h"

// A name that stays inside the folder it is joined to: not empty, not absolute, no drive
// letter, no wildcard and no ".." step.
bool IsConfinedName(const zchar* name);
