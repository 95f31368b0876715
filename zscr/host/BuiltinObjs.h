// The built-in native classes REP, SYS and WEB that every compile unit lists.
#pragma once

struct ScrCtx;

// Fills the engine's makers of REP, SYS and WEB (the frame classes are the manager's).
void SetBuiltinObjects(ScrCtx& ctx);
