// The pattern facet: a small regular-expression matcher over the whole value.
//
// pattern -> branch ("|" branch)*      branch -> piece*      piece -> atom quantifier?
// atom    -> char | "." | "\" char | "[" "^"? class "]" | "(" pattern ")"
// quantifier -> "*" | "+" | "?" | "{" n ("," m?)? "}"      (unbounded: 999999)
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zfrn/xml/XmlSimple.h"

namespace {

// Compiles a regular expression into a tree of alternatives, sequences and counted atoms, then
// tests whether it covers an entire value. CompilePattern runs a recursive-descent Parser over the
// text and yields null when the pattern is malformed; MatchCompiled walks the tree with a
// backtracking Matcher. Matching is written in continuation style: a step is handed a function
// standing for the rest of the pattern and succeeds only when that succeeds too, so returning
// false makes the caller try its next choice. Matching does not change the tree, so one compiled
// pattern can serve many values.
constexpr int kUnboundedCount = 999999;
// Repeated groups nesting deeper than this give up (no match) instead of exhausting the
// stack.
constexpr int kMaxMatchDepth = 2000;

// Atom and Alt contain each other, so a group is held through a pointer to a type that is still
// incomplete here.
struct Alt;

struct Atom {
  enum Kind { kChar, kAny, kDigit, kNotDigit, kSpace, kNotSpace, kWord, kNotWord, kClass, kGroup };
  Kind kind = kChar;
  zchar c = 0;
  bool negated = false;
  std::vector<std::pair<zchar, zchar>> ranges;  // kClass
  std::shared_ptr<Alt> group;                   // kGroup
};

struct Piece {
  Atom atom;
  int min = 1, max = 1;
};

struct Alt {
  // A successful parse leaves at least one branch. An empty branch matches the empty string, so a|
  // accepts a or nothing.
  std::vector<std::vector<Piece>> branches;
};

class Parser {
public:
  explicit Parser(std::u16string_view p) : p_(p) {}

  std::shared_ptr<Alt> Parse() {
    auto alt = ParseAlt(0);
    // ParseAlt also stops at a closing parenthesis; a stray one at the top level, as in a), leaves
    // i_ short of the end and the pattern is refused.
    if (!ok_ || i_ != p_.size()) return nullptr;
    return alt;
  }

private:
  std::shared_ptr<Alt> ParseAlt(int depth) {
    auto alt = std::make_shared<Alt>();
    // Each open parenthesis costs a level of recursion, so the nesting is bounded before a long
    // run of them can use up the stack.
    if (depth > 64) {
      ok_ = false;
      return alt;
    }
    alt->branches.emplace_back();
    while (ok_ && i_ < p_.size() && p_[i_] != u')') {
      if (p_[i_] == u'|') {
        ++i_;
        alt->branches.emplace_back();
        continue;
      }
      Piece piece;
      if (!ParseAtom(&piece.atom, depth)) break;
      ParseQuantifier(&piece);
      alt->branches.back().push_back(std::move(piece));
    }
    return alt;
  }

  static bool Escape(zchar e, Atom* a) {
    switch (e) {
      case u'd': a->kind = Atom::kDigit; return true;
      case u'D': a->kind = Atom::kNotDigit; return true;
      case u's': a->kind = Atom::kSpace; return true;
      case u'S': a->kind = Atom::kNotSpace; return true;
      case u'w': a->kind = Atom::kWord; return true;
      case u'W': a->kind = Atom::kNotWord; return true;
      case u'n': a->c = u'\n'; return true;
      case u't': a->c = u'\t'; return true;
      case u'r': a->c = u'\r'; return true;
      default: a->c = e; return true;  // an escaped literal
    }
  }

  // Needs i_ below the pattern's length, which ParseAlt's loop checks before the call.
  bool ParseAtom(Atom* a, int depth) {
    zchar c = p_[i_++];
    switch (c) {
      case u'.': a->kind = Atom::kAny; return true;
      case u'\\':
        if (i_ >= p_.size()) return ok_ = false;
        return Escape(p_[i_++], a);
      case u'(':
        a->kind = Atom::kGroup;
        a->group = ParseAlt(depth + 1);
        // The nested ParseAlt stops at the closing parenthesis without consuming it. ok_ is
        // returned, not true, because an error inside the group can still leave the cursor on that
        // parenthesis, as in (*).
        if (i_ >= p_.size() || p_[i_] != u')') return ok_ = false;
        ++i_;
        return ok_;
      case u'[': return ParseClass(a);
      case u'*': case u'+': case u'?': case u'{': case u'|': case u')': case u']':
        return ok_ = false;
      default: a->c = c; return true;
    }
  }

  // A list of characters and ranges; "-" first or last is a literal.
  bool ParseClass(Atom* a) {
    a->kind = Atom::kClass;
    if (i_ < p_.size() && p_[i_] == u'^') {
      a->negated = true;
      ++i_;
    }
    size_t first = i_;
    // A closing bracket in first place, or first after ^, is a member and not the end: []a] holds
    // ] and a.
    while (i_ < p_.size() && (p_[i_] != u']' || i_ == first)) {
      zchar lo = p_[i_++];
      if (lo == u'\\' && i_ < p_.size()) lo = p_[i_++];
      zchar hi = lo;
      // In [a-z] the dash is followed by z and gives the pair a to z; in [a-] it is followed by
      // the closing bracket, so a and the dash become two pairs with equal ends.
      if (i_ + 1 < p_.size() && p_[i_] == u'-' && p_[i_ + 1] != u']') {
        ++i_;
        hi = p_[i_++];
        if (hi == u'\\' && i_ < p_.size()) hi = p_[i_++];
      }
      a->ranges.push_back({lo, hi});
    }
    if (i_ >= p_.size()) return ok_ = false;
    ++i_;  // "]"
    return true;
  }

  bool Number(int* out) {
    size_t start = i_;
    long n = 0;
    while (i_ < p_.size() && p_[i_] >= u'0' && p_[i_] <= u'9') {
      // Clamping after each digit keeps n * 10 from overflowing however many digits follow.
      n = std::min<long>(n * 10 + (p_[i_] - u'0'), kUnboundedCount);
      ++i_;
    }
    *out = static_cast<int>(n);
    return i_ > start;
  }

  // Errors are reported through ok_ alone, which ends ParseAlt's loop. One quantifier is taken per
  // atom: the second star of a** goes to ParseAtom, which refuses it.
  void ParseQuantifier(Piece* piece) {
    if (i_ >= p_.size()) return;
    switch (p_[i_]) {
      case u'*': piece->min = 0; piece->max = kUnboundedCount; ++i_; return;
      case u'+': piece->min = 1; piece->max = kUnboundedCount; ++i_; return;
      case u'?': piece->min = 0; piece->max = 1; ++i_; return;
      case u'{': {
        ++i_;
        if (!Number(&piece->min)) {
          ok_ = false;
          return;
        }
        // {3} means 3 to 3, {3,} means 3 to unbounded and {3,5} means 3 to 5, while {5,3} fails
        // the check below.
        piece->max = piece->min;
        if (i_ < p_.size() && p_[i_] == u',') {
          ++i_;
          if (!Number(&piece->max)) piece->max = kUnboundedCount;
        }
        if (i_ >= p_.size() || p_[i_] != u'}' || piece->max < piece->min) {
          ok_ = false;
          return;
        }
        ++i_;
        return;
      }
      default: return;
    }
  }

  std::u16string_view p_;
  size_t i_ = 0;
  bool ok_ = true;
};

using Cont = std::function<bool(size_t)>;

// The lambdas capture locals by reference, which holds because a continuation is called only while
// the frame that made it is still live. Storing one for later would leave it dangling.
class Matcher {
public:
  explicit Matcher(std::u16string_view v) : v_(v) {}

  // For (a|ab)c on abc, branch a reaches position 1, where c does not match b; the false result
  // brings in branch ab, which reaches 2, and c then completes the match.
  bool MatchAlt(const Alt& alt, size_t pos, const Cont& k) {
    for (const auto& branch : alt.branches) {
      if (MatchSeq(branch, 0, pos, k)) return true;
    }
    return false;
  }

private:
  bool MatchSeq(const std::vector<Piece>& seq, size_t i, size_t pos, const Cont& k) {
    if (i == seq.size()) return k(pos);
    return MatchRepeat(seq[i], 0, pos, [&](size_t next) { return MatchSeq(seq, i + 1, next, k); });
  }

  // Greedy: the most occurrences first, then the rest of the pattern. A single-character
  // atom counts its run without recursion, so that long values cost no stack.
  bool MatchRepeat(const Piece& p, int n, size_t pos, const Cont& k) {
    if (p.atom.kind != Atom::kGroup) {
      size_t run = 0;
      while (run < static_cast<size_t>(p.max) && pos + run < v_.size() && Hit(p.atom, v_[pos + run])) {
        ++run;
      }
      // With a run of 3 and a minimum of 1 this tries 3, 2, 1. A run below the minimum skips the
      // loop, and testing before the decrement lets the unsigned j reach 0 when the minimum is 0.
      for (size_t j = run + 1; j-- > static_cast<size_t>(p.min);) {
        if (k(pos + j)) return true;
      }
      return false;
    }
    // Counts live frames, not repetitions alone: the rest of the pattern runs inside k, so later
    // groups add to the same depth. Each exit must undo the increment.
    if (++depth_ > kMaxMatchDepth) {
      --depth_;
      return false;
    }
    bool ok = false;
    if (n < p.max) {
      ok = MatchAlt(*p.atom.group, pos, [&](size_t next) {
        if (next == pos) return n + 1 >= p.min && k(next);  // an empty occurrence ends the loop
        return MatchRepeat(p, n + 1, next, k);
      });
    }
    // Reached when one more occurrence led nowhere; the group then stops at n occurrences, if that
    // is enough.
    if (!ok && n >= p.min) ok = k(pos);
    --depth_;
    return ok;
  }

  static bool Hit(const Atom& a, zchar c) {
    switch (a.kind) {
      case Atom::kChar: return c == a.c;
      case Atom::kAny: return c >= 1 && c <= 255;
      case Atom::kDigit: return c >= u'0' && c <= u'9';
      case Atom::kNotDigit: return !(c >= u'0' && c <= u'9');
      case Atom::kSpace: return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
      case Atom::kNotSpace: return !(c == u' ' || c == u'\t' || c == u'\n' || c == u'\r');
      case Atom::kWord:
      case Atom::kNotWord: {
        bool word = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
                    (c >= u'A' && c <= u'Z') || c == u'_' || c > 127;
        return a.kind == Atom::kWord ? word : !word;
      }
      case Atom::kClass: {
        bool hit = false;
        for (auto [lo, hi] : a.ranges) hit = hit || (c >= lo && c <= hi);
        return hit != a.negated;
      }
      case Atom::kGroup: return false;
    }
    return false;
  }

  std::u16string_view v_;
  int depth_ = 0;
};

}  // namespace

struct XmlPatternProg {
  std::shared_ptr<Alt> alt;
};

std::shared_ptr<const XmlPatternProg> CompilePattern(const zchar* pattern) {
  std::u16string_view p = pattern ? pattern : u"";
  std::shared_ptr<Alt> alt = Parser(p).Parse();
  if (!alt) return nullptr;
  auto prog = std::make_shared<XmlPatternProg>();
  prog->alt = std::move(alt);
  return prog;
}

// A null program matches nothing, so a malformed pattern refuses every value.
int MatchCompiled(const XmlPatternProg* prog, const zchar* value) {
  if (!prog) return 0;
  std::u16string_view v = value ? value : u"";
  Matcher m(v);
  return m.MatchAlt(*prog->alt, 0, [&](size_t end) { return end == v.size(); }) ? 1 : 0;
}

int MatchPattern(const zchar* pattern, const zchar* value) {
  std::shared_ptr<const XmlPatternProg> prog = CompilePattern(pattern);
  return MatchCompiled(prog.get(), value);
}
