// Plain files of the service table: share modes, region locks, reads and writes.
#pragma once

#include <cstdint>
#include <string>

#include "api/ApiTbl.h"
#include "tables/Handle.h"

namespace zapi {

// An open file. The share mode is a whole-file flock (shared or exclusive), so opens that
// the mode refuses fail in this process and in others alike; region locks are
// open-file-description locks, which conflict between two handles of one process too.
class FileHandle final : public Handle {
public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() override;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Fd() const { return fd_; }

private:
  int fd_;
};

// Null for anything that is not a file handle.
FileHandle* AsFile(void* handle);

// Opens a system path for reading and writing under the share mode; null on failure.
FileHandle* OpenSysFile(const std::string& path, int share, int mustExist);

void* FileOpen(const zchar* path, int share, int mustExist);
int FileRead(void* file, void* buffer, int bytes, int64_t offset);
int FileReadWide(void* file, zchar* buffer, int chars);
int FileWrite(void* file, const void* bytes, int count, int64_t offset);
int FileWriteWide(void* file, const zchar* text, int64_t offset);
// Retries while another handle holds the range: at once, and before every tenth try after
// a 100 ms sleep; gives up with 0 after 30 seconds.
int FileLock(void* file, int offset, int length);
int FileLockFor(void* file, int offset, int length, int timeoutMs);
// One attempt that never waits (the single-instance check).
int FileTryLock(void* file, int offset, int length);
void FileUnlock(void* file, int offset, int length);
void FileClose(void* handle);
uint32_t FileGetSize(void* file);

// ---- Helpers of the cached and folder operations --------------------------------------
// How long FileLock waits (30 seconds); tests shorten it.
int LockTimeoutMs();
void SetLockTimeout(int ms);

// Reads a whole file opened shared (existing only) under a whole-file lock.
bool ReadWholeFile(const std::string& path, std::string* bytes);

// Replaces a file atomically: the bytes (head then body) go to an unnamed file in the same
// folder (a named temporary where the file system has none), which is flushed and then
// linked in or renamed over the target. A failure leaves the old file as it was, a killed
// save leaves no temporary file that the next save of the target does not remove (named
// temporaries aside), and the temporary names do not grow with the target's. An existing
// target opened exclusively by someone else is refused.
bool ReplaceFile(const std::string& path, const void* head, size_t headLen, const void* body,
                 size_t bodyLen);
// Test seam: false makes every save take the named temporary, as on a file system without
// unnamed files.
void UseUnnamedTemps(bool on);
// The reserved name beside the target through which a replacing save links its content.
std::string ReservedSaveName(const std::string& path);

// Writes everything or fails (the one write path of this folder, so a test can fail it).
bool WriteAll(int fd, const void* data, size_t len);
// Test seam: the nth WriteAll from now (1 = the next) fails; 0 turns it off.
void FailNthWrite(int nth);

}  // namespace zapi
