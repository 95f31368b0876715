// RecordingVnt2: configuration values from a map, recorded file reads.
#include "support/RecordingVnt2.h"

const zchar* RecordingVnt2::GetCfg(const zchar* section, const zchar* key, int) {
  std::u16string k = section ? section : u"";
  k += u"/";
  if (key) k += key;
  auto it = cfg.find(k);
  return it == cfg.end() ? nullptr : it->second.c_str();
}

int RecordingVnt2::ReadSrvFile(const zchar* name, uint32_t crc, int wait, Base* elm) {
  fileReads.push_back({name ? name : u"", crc, wait, elm});
  return 1;
}

const zchar* RecordingVnt2::Translate(const zchar* text) {
  auto it = translations.find(text ? text : u"");
  return it == translations.end() ? u"" : it->second.c_str();
}
