// Local file operations of the database methods: whole files, text pages and the file
// modes (write, read, rename, delete, create, list) with their encodings and line ends.
#pragma once

#include <cstddef>
#include <string>

#include "ZDefs.h"

class EXml;

namespace zdb {

// Line ends, by the "EOL" setting.
// ORDER Eol
enum class Eol { Cr, Lf, LfCr, CrLf };
// "10", "10_13" and "13_10"; anything else (or null) is CR.
Eol ParseEol(const zchar* setting);

// Text encodings on disk.
// ORDER Enc
enum class Enc { Utf16Le, Utf8, Latin1, Oem };
const zchar* EncName(Enc enc);

// One local file operation.
struct FileJob {
  std::u16string mode;   // write, read, rename, delete, create, list; others do nothing
  std::u16string path;   // the local path (a search pattern for list and delete)
  Eol eol = Eol::Cr;
  Enc enc = Enc::Utf16Le;
  bool append = false;   // write: add to the end of the file
  EXml* lines = nullptr; // write: one line per child value
  std::u16string dest;   // rename: the new name in the same folder
};
// Runs the job into the data set (already emptied): attribute "ok" and the rows "r0",
// "r1" ... or the child "N". A file that cannot be opened for write or read leaves the set
// without "ok"; so does a write without append that could not replace the file.
void RunFileJob(const FileJob& job, EXml* dataSet);

// The whole file (it must exist); false when it cannot be read.
bool ReadWhole(const zchar* path, std::string* bytes);
// The file replaced by the bytes in one step (the platform's replacing write); false when
// it cannot be written, and the old file then stays as it was. A folder of that name is
// left alone and the write fails.
bool WriteWhole(const zchar* path, const void* bytes, size_t n);
// The text file's text into the child ds of reply (created, or emptied when present);
// false, and nothing changed, when it cannot be read.
bool LoadTextInto(const zchar* path, EXml* reply, const zchar* ds);

}  // namespace zdb
