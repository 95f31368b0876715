// The one test-only setting that shortens every bound on a wait for something outside the
// process (a server, the secret service).
#pragma once

// The bound in force: boundMs, or the shorter one that the test setting ZELV_DB_WAIT_MS
// (milliseconds, read once per process) gives.
int WaitBoundMs(int boundMs);
