// A stand-in for libFuzzer's driver where it is not available: runs LLVMFuzzerTestOneInput
// on every seed file, then on random mutations of the seeds (a fixed generator seed, so a
// failing run repeats), and stops after the given number of inputs.
//
// Usage: <entry> [--runs=N] [--seed=S] <seed file or folder>...
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;
constexpr size_t kMaxLen = 65536;

void Load(const std::filesystem::path& p, std::vector<Input>& out) {
  if (std::filesystem::is_directory(p)) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(p))
      if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) Load(f, out);
    return;
  }
  std::ifstream in(p, std::ios::binary);
  out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Values that sit on the edges of counts and lengths.
const int32_t kEdges[] = {0, 1, -1, 2, 3, 4, 8, 255, 256, 65535, 65536, 0x7fffffff,
                          INT32_MIN, 99'999'999, 100'000'000, 2'000'000, 50'000'000};

Input Mutate(const std::vector<Input>& pool, std::mt19937& rng) {
  Input in = pool[rng() % pool.size()];
  int steps = 1 + static_cast<int>(rng() % 4);
  for (int s = 0; s < steps; ++s) {
    size_t n = in.size();
    switch (rng() % 8) {
      case 0:  // flip a bit
        if (n) in[rng() % n] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // a random byte
        if (n) in[rng() % n] = static_cast<uint8_t>(rng());
        break;
      case 2: {  // an edge value over four bytes
        if (n < 4) break;
        int32_t v = kEdges[rng() % (sizeof kEdges / sizeof kEdges[0])];
        std::memcpy(&in[rng() % (n - 3)], &v, 4);
        break;
      }
      case 3: {  // insert random bytes
        size_t at = n ? rng() % (n + 1) : 0, k = 1 + rng() % 16;
        for (size_t i = 0; i < k; ++i) in.insert(in.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
        break;
      }
      case 4: {  // erase a run
        if (!n) break;
        size_t at = rng() % n, k = 1 + rng() % std::min<size_t>(n - at, 64);
        in.erase(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + k));
        break;
      }
      case 5:  // cut the end off
        if (n) in.resize(rng() % n);
        break;
      case 6: {  // repeat a run
        if (!n) break;
        size_t at = rng() % n, k = 1 + rng() % std::min<size_t>(n - at, 256);
        Input run(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + k));
        in.insert(in.begin() + static_cast<long>(rng() % (n + 1)), run.begin(), run.end());
        break;
      }
      default: {  // splice with another input
        const Input& other = pool[rng() % pool.size()];
        if (other.empty()) break;
        size_t cut = n ? rng() % n : 0, from = rng() % other.size();
        in.resize(cut);
        in.insert(in.end(), other.begin() + static_cast<long>(from), other.end());
        break;
      }
    }
  }
  if (in.size() > kMaxLen) in.resize(kMaxLen);
  return in;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 10000;
  unsigned seed = 1;
  std::vector<Input> pool;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--runs=", 7) == 0)
      runs = std::atol(argv[i] + 7);
    else if (std::strncmp(argv[i], "--seed=", 7) == 0)
      seed = static_cast<unsigned>(std::atol(argv[i] + 7));
    else
      Load(argv[i], pool);
  }
  if (pool.empty()) pool.emplace_back();
  long done = 0;
  for (const Input& in : pool) {
    LLVMFuzzerTestOneInput(in.data(), in.size());
    ++done;
  }
  std::mt19937 rng(seed);
  const size_t seeds = pool.size();
  for (; done < runs; ++done) {
    Input in = Mutate(pool, rng);
    LLVMFuzzerTestOneInput(in.data(), in.size());
    // Mutants join the pool now and then, so that mutations stack up over the run.
    if (rng() % 16 == 0) {
      if (pool.size() < seeds + 256)
        pool.push_back(std::move(in));
      else
        pool[seeds + rng() % 256] = std::move(in);
    }
  }
  std::printf("%ld inputs, %zu seeds\n", done, seeds);
  return 0;
}
