// Service control over systemd: install, delete, start, stop, continue and pause a service.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZDefs.h"

namespace zapi {

// What service control needs of the system. The real one runs systemctl through an argument
// vector (never a shell) and prints to standard output; tests record instead.
class SvcHost {
public:
  virtual ~SvcHost() = default;
  // The service manager, reached once and kept: false when it cannot be reached.
  virtual bool OpenManager() = 0;
  // System units when running as root, the user's own units otherwise.
  virtual bool SystemUnits() = 0;
  // Where unit files are written ("/etc/systemd/system" or the user's unit folder).
  virtual std::string UnitDir() = 0;
  // Runs systemctl with the arguments; its exit status (-1 when it could not run) and, when
  // out is given, what it printed on standard output.
  virtual int Systemctl(const std::vector<std::string>& args, std::string* out) = 0;
  // The running program's file; false with the error code when it cannot be read.
  virtual bool ProgramFile(std::string* path, int* error) = 0;
  virtual void Print(const std::string& text) = 0;
  virtual void SleepMs(int ms) = 0;
  virtual int64_t NowMs() = 0;
};

// The host the slot uses; null restores the system's.
void SetSvcHost(SvcHost* host);
SvcHost& SystemSvcHost();

// The command words are "install", "delete", "start", "stop", "continue" and "pause",
// compared exactly; any other word does nothing. Results are printed lines only.
void SvcCommand(SvcHost& host, const zchar* command, const zchar* service, const zchar* displayName,
                const zchar* programPath);

// A unit name that cannot leave the unit folder or pass for a systemctl option: letters,
// digits and "_", then also ".", "-", "@" and ":"; no "..".
bool SvcNameOk(const std::string& name);

// Unit file texts: the values escaped for systemd (specifiers, variables, quotes) and
// without line breaks, which would start new settings.
std::string SvcUnitText(const std::string& description, const std::string& program,
                        bool systemUnits);
std::string SvcUnitValue(const std::string& text);

}  // namespace zapi
