// The database class libraries, loaded on first use, and the host adapter they receive.
#pragma once

class ClsExtern;
class MnjScrDrv;

// A new class of library lib (DbLib: Zdb8 or Zdb7), loading the library the first time;
// null when it could not be loaded.
ClsExtern* NvaClsDb(int lib);
// Deletes a class through the library that made it.
void DelClsDb(int lib, ClsExtern* cls);
// The one host adapter, made on first need.
MnjScrDrv* GetScrDrv();
// Deletes the adapter; a later use makes a new one.
void DelScrDrv();
// Frees the libraries that were loaded; a later use loads again.
void FreeDbLibs();
