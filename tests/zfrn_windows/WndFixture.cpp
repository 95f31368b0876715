// Reading a window's queue as texts.
#include "WndFixture.h"

#include <string>

namespace {

// Turns each queued event into one line of text, in queue order, so that a test can compare a
// whole queue with a list of strings; texts inside events pass through Narrow, which makes null an
// empty string and each unit from 128 up a '?', so a surrogate pair gives two.
std::string Narrow(const zchar* t) {
  std::string s;
  for (; t && *t; ++t) s += *t < 128 ? static_cast<char>(*t) : '?';
  return s;
}

}  // namespace

std::vector<std::string> WndTest::Queued(Vnt2& w) {
  std::vector<std::string> out;
  // The cast is unchecked: the window's queue must really be a VntEvntGrp2.
  auto* q = static_cast<VntEvntGrp2*>(w.GetEvnts());
  for (int i = 0; VnEvnt* e = q->GetAt(i); ++i) {
    // There is no default case, so an event of another type leaves no text and later results sit
    // at lower indexes than their events.
    switch (e->GetType()) {
      case kEvntKey: {
        int key, kind, s, c, a;
        static_cast<VnEvntK*>(e)->GetKeyAll(&key, &kind, &s, &c, &a);
        // The three flags run together: character 97 of kind 0 with only shift set gives "key 97 0
        // 100".
        out.push_back("key " + std::to_string(key) + " " + std::to_string(kind) + " " +
                      std::to_string(s) + std::to_string(c) + std::to_string(a));
        break;
      }
      case kEvntMouse: {
        int kind, x, y;
        static_cast<VnEvntM*>(e)->GetMouse(&kind, &x, &y);
        out.push_back("mouse " + std::to_string(kind) + " " + std::to_string(x) + " " +
                      std::to_string(y));
        break;
      }
      case kEvntScr: {
        const zchar* call = nullptr;
        static_cast<VnEvntS*>(e)->GetScr(nullptr, &call, nullptr, nullptr, nullptr);
        out.push_back("scr " + Narrow(call));
        break;
      }
      case kEvntAction: {
        const zchar* t[8];
        const int code = static_cast<VnEvntA*>(e)->GetArgs(t, nullptr);
        // Actions that differ only after their first text read the same here.
        out.push_back("action " + std::to_string(code) + " " + Narrow(t[0]));
        break;
      }
      case kEvntCloseDlg: out.push_back("closedlg"); break;
      case kEvntCloseRep: out.push_back("closerep"); break;
      case kEvntFile: {
        int size;
        const zchar* name;
        static_cast<VnEvntI*>(e)->GetData(&size, &name, nullptr);
        out.push_back("file " + Narrow(name) + " " + std::to_string(size));
        break;
      }
    }
  }
  return out;
}
