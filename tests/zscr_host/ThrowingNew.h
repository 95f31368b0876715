// Allocation failure on demand for the programs that link ThrowingNew.cpp.
#pragma once

// The n-th operator new from now throws std::bad_alloc (counted from 1); 0 disarms.
void FailNthNew(long n);
// Every operator new the program has made so far.
long NewsMade();
