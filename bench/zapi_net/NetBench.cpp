// Loopback benchmarks of the connection layer, next to raw LZO1X-1 on the same data.
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "net/CliSrv.h"
#include "net/Lzo.h"
#include "tables/Slots.h"

namespace {

using namespace zapi;

// Page-like data: the UTF-16 text of rows of a table, as pages and row sets travel.
std::vector<uint8_t> PageData(size_t bytes) {
  // The fixed seed gives the same bytes for the same size, so the packed, plain and raw benchmarks
  // work on identical data.
  std::mt19937 rng(42);
  static const char16_t* names[] = {u"Tornillo M8", u"Arandela", u"Tuerca hexagonal", u"Perno 12mm"};
  std::u16string text;
  // Runs until the text holds at least the wanted bytes, two per character; the copy below relies
  // on that and may cut the last row short.
  for (int row = 0; text.size() * 2 < bytes; ++row) {
    text += u"<row id=\"" + std::u16string(1, u'0' + row % 10) + u"\" name=\"" + names[rng() % 4] +
            u"\" qty=\"" + std::u16string(1, u'0' + rng() % 10) + u"\" price=\"" +
            std::u16string(1, u'1' + rng() % 9) + u"." + std::u16string(1, u'0' + rng() % 10) +
            u"5\"/>\n";
  }
  std::vector<uint8_t> out(bytes);
  std::memcpy(out.data(), text.data(), bytes);
  return out;
}

// A connected pair over 127.0.0.1 through the table slots.
struct Pair {
  // The order matters: the listener is opened on port 0, the system's choice of a free port, which
  // must be read back before the client can connect, and the server end is taken from the listener
  // last, all on one thread.
  Pair() {
    listener = CncOpenSrv(nullptr, 0);
    client = CncOpen(u"127.0.0.1", CncGetPort(listener), 0, 0);
    server = CncOpenSrv(listener, 0);
  }
  // Each benchmark joins its thread before this runs, so no handle is closed while the thread
  // still uses it.
  ~Pair() {
    CncClose(client);
    CncClose(server);
    CncClose(listener);
  }
  void* listener;
  void* client;
  void* server;
};

void BM_RoundTripInt(benchmark::State& state) {
  Pair p;
  std::thread echo([&] {
    for (;;) {
      int v = CncRecvInt(p.server);
      if (!CncIsOpen(p.server) || v < 0) break;
      CncSendInt(p.server, v + 1);
    }
  });
  int i = 0;
  for (auto _ : state) {
    CncSendInt(p.client, i);
    // The reply becomes the next request: 0 comes back as 1, then 1 as 2. The values stay clear of
    // the negative one that stops the echo.
    benchmark::DoNotOptimize(i = CncRecvInt(p.client));
  }
  // Without this the echo thread would go on waiting for a request and the join would not return.
  CncSendInt(p.client, -1);
  echo.join();
}
// Real time, because the main thread mostly waits for the other one and its own CPU time would
// miss that.
BENCHMARK(BM_RoundTripInt)->UseRealTime();

// A request of two sends (an opcode, then a text) and a one-int reply.
void BM_RoundTripRequest(benchmark::State& state) {
  Pair p;
  std::thread echo([&] {
    for (;;) {
      int op = CncRecvInt(p.server);
      // Read before the opcode is tested, so even the stopping request must carry a text.
      const zchar* t = CncRecvTxt(p.server);
      if (!t || op < 0) break;
      CncSendInt(p.server, op);
    }
  });
  for (auto _ : state) {
    CncSendInt(p.client, 7);
    CncSendTxt(p.client, u"SrvReference");
    benchmark::DoNotOptimize(CncRecvInt(p.client));
  }
  CncSendInt(p.client, -1);
  CncSendTxt(p.client, u"");
  echo.join();
}
BENCHMARK(BM_RoundTripRequest)->UseRealTime();

// One compressed section of n bytes sent, received, decompressed and acknowledged.
void BM_PackedTransfer(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> data = PageData(n);
  Pair p;
  std::thread sink([&] {
    for (;;) {
      // Mirrors the sender's order: begin, length, bytes, end. The acknowledgement goes back after
      // the section is closed, as a plain int.
      CncPackRecvBegin(p.server);
      int len = CncRecvInt(p.server);
      if (len <= 0 || !CncRecvBytes(p.server, len)) break;
      CncPackRecvEnd(p.server);
      CncSendInt(p.server, 1);
    }
  });
  for (auto _ : state) {
    CncPackSendBegin(p.client);
    CncSendInt(p.client, static_cast<int>(n));
    CncSendBytes(p.client, data.data(), static_cast<int>(n));
    CncPackSendEnd(p.client);
    benchmark::DoNotOptimize(CncRecvInt(p.client));
  }
  // The stop is a zero length inside a packed section, since the sink opens one before it reads
  // the length.
  CncPackSendBegin(p.client);
  CncSendInt(p.client, 0);
  CncPackSendEnd(p.client);
  sink.join();
  // Counts the n bytes before compression, so the rate compares directly with the plain transfer.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_PackedTransfer)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20)->UseRealTime();

// The same transfer without compression.
void BM_PlainTransfer(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> data = PageData(n);
  Pair p;
  std::thread sink([&] {
    for (;;) {
      int len = CncRecvInt(p.server);
      if (len <= 0 || !CncRecvBytes(p.server, len)) break;
      CncSendInt(p.server, 1);
    }
  });
  for (auto _ : state) {
    CncSendInt(p.client, static_cast<int>(n));
    CncSendBytes(p.client, data.data(), static_cast<int>(n));
    benchmark::DoNotOptimize(CncRecvInt(p.client));
  }
  // A zero length ends the sink's loop, here without a section around it.
  CncSendInt(p.client, 0);
  sink.join();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_PlainTransfer)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20)->UseRealTime();

// Raw liblzo2 on the same data: compress and decompress, no sockets.
void BM_LzoRaw(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> data = PageData(n), packed(LzoBound(n)), back(n);
  size_t c = 0;
  for (auto _ : state) {
    LzoCompress(data.data(), n, packed.data(), &c);
    // Set again on each pass, because LzoDecompress takes its address and may change it.
    size_t u = n;
    LzoDecompress(packed.data(), c, back.data(), &u);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
  // Original size over packed size from the last pass: 65,536 bytes packed into 16,384 would show
  // 4.
  state.counters["ratio"] = static_cast<double>(n) / static_cast<double>(c);
}
BENCHMARK(BM_LzoRaw)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20);

}  // namespace
