// A library without the exports the program and the platform look for.
namespace {
[[maybe_unused]] int unused = 0;
}
