// The run step: runs the function on top of an instance's call stack until it finishes,
// stops at a breakpoint, waits or fails.
#pragma once

#include "ZDefs.h"

class EXml;
class Funcion;
class Objeto;
class ScrDebug;

// Pushes f on obj's call stack, prepared for a call without arguments (every parameter at
// its default).
void PushCall(Objeto* obj, Funcion* f);

// Runs the top frame of obj: 1 when it finished or stopped (see done and the debugger's
// stopped flag) or is waiting; 0 when a statement failed (the frame stays unless done).
// After each statement result, when given, holds the function's value. A finished function
// is popped and reset for its next call.
int RunStep(Objeto* obj, int mode, int restart, int* done, int* steps, ScrDebug* dbg, EXml* result,
            int* waiting = nullptr);

// The run of a script object's Main: the object must be of class Main and have a function
// Main. Runs it to the end (1), until it stops at a breakpoint (1), or until a statement
// fails (0). A run that waits is resumed after a short sleep, never in a busy loop; in
// server mode it returns 0 after one sleep.
int RunMainOf(Objeto* obj, ScrDebug* dbg);
