// The exec hook over a SQL connection.
#include "support/SqlPeer.h"

#include <mariadb/mysql.h>

#include <map>
#include <mutex>

#include "shared/ztext.h"
#include "support/MariaDb.h"

namespace {

using Str = std::u16string;

std::u16string Dec(long long v) {
  std::string s = std::to_string(v);
  return Str(s.begin(), s.end());
}

// Reads leading digits and stops at the first other character: "12ab" gives 12, while an empty
// text or "-1" gives 0.
long long Num(const Str& t) {
  long long v = 0;
  for (char16_t c : t) {
    if (c < u'0' || c > u'9') break;
    v = v * 10 + (c - u'0');
  }
  return v;
}

// Row children only: "r" and digits.
long long RowCount(const PeerTree& ds) {
  long long n = 0;
  for (const PeerTree& k : ds.kids) n += k.name.size() > 1 && k.name[0] == u'r';
  return n;
}

// "if get(X,N)='v'" or "if N(X)='v'" (or ">" instead of "="); true when there is no
// condition, false for one it cannot read.
bool Holds(const Str& cond, const std::map<Str, PeerTree>& sets) {
  if (cond.empty()) return true;
  Str c = cond;
  if (c.compare(0, 3, u"if ") != 0) return false;
  c.erase(0, 3);
  // For "get(a,N)='3'" open is 3 and close is 7, so fn is "get", inner is "a,N" and rest is
  // "='3'", from which want becomes 3.
  const size_t open = c.find(u'('), close = c.find(u')');
  if (open == Str::npos || close == Str::npos || close < open) return false;
  const Str fn = c.substr(0, open), inner = c.substr(open + 1, close - open - 1);
  const Str rest = c.substr(close + 1);
  if (rest.size() < 3 || (rest[0] != u'=' && rest[0] != u'>') || rest[1] != u'\'' || rest.back() != u'\'')
    return false;
  const long long want = Num(rest.substr(2, rest.size() - 3));
  // A data set that has no result yet counts as 0, so "if N(X)='0'" holds before X has been
  // filled.
  long long have = 0;
  if (fn == u"get") {
    const size_t comma = inner.find(u',');
    if (comma == Str::npos || inner.substr(comma + 1) != u"N") return false;
    auto it = sets.find(inner.substr(0, comma));
    if (it != sets.end()) have = Num(it->second.AttOr(u"N", u"0"));
  } else if (fn == u"N") {
    auto it = sets.find(inner);
    if (it != sets.end()) have = RowCount(it->second);
  } else {
    return false;
  }
  return rest[0] == u'=' ? have == want : have > want;
}

}  // namespace

SqlPeer::SqlPeer(MariaDb& db) {
  MYSQL* m = mysql_init(nullptr);
  if (!m) return;
  unsigned timeout = 5;
  // Options must be set before connecting to take effect; the timeouts keep a stuck server from
  // blocking a test for long.
  mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
  mysql_optionsv(m, MYSQL_OPT_READ_TIMEOUT, &timeout);
  mysql_optionsv(m, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
  mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // CLIENT_FOUND_ROWS makes an UPDATE report the rows it matched: three matched rows that already
  // hold the new values count as 3, not 0. RunBatch passes this on as N.
  if (!db.Ok() || !mysql_real_connect(m, "127.0.0.1", "root", "", "t", static_cast<unsigned>(db.Port()), nullptr,
                                      CLIENT_FOUND_ROWS)) {
    mysql_close(m);
    return;
  }
  // Set only after a successful connect, so a null db_ is what Ok() and Run() take as no
  // connection.
  db_ = m;
}

SqlPeer::~SqlPeer() {
  if (db_) mysql_close(static_cast<MYSQL*>(db_));
  mysql_thread_end();
}

SqlResult SqlPeer::Run(const std::u16string& sql) {
  SqlResult out;
  auto* m = static_cast<MYSQL*>(db_);
  if (!m) {
    out.err = u"no connection";
    return out;
  }
  const std::string q = ToUtf8(sql);
  if (mysql_real_query(m, q.data(), q.size()) != 0) {
    out.errNo = mysql_errno(m);
    out.err = FromUtf8(mysql_error(m));
    return out;
  }
  out.ok = true;
  // The whole result is fetched to the client here, which frees the connection for the next
  // statement. A statement without a result set gives null and is counted by its affected rows.
  if (MYSQL_RES* r = mysql_store_result(m)) {
    const unsigned n = mysql_num_fields(r);
    MYSQL_FIELD* f = mysql_fetch_fields(r);
    for (unsigned i = 0; i < n; ++i) out.cols.push_back(FromUtf8(f[i].name));
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
      unsigned long* len = mysql_fetch_lengths(r);
      std::vector<std::u16string> vals;
      for (unsigned i = 0; i < n; ++i) vals.push_back(row[i] ? FromUtf8(std::string(row[i], len[i])) : u"");
      out.rows.push_back(std::move(vals));
    }
    out.affected = static_cast<long long>(out.rows.size());
    mysql_free_result(r);
  } else {
    out.affected = static_cast<long long>(mysql_affected_rows(m));
  }
  return out;
}

void SqlPeer::Attach(SrvPeer& srv) {
  // The hook keeps a bare pointer to this object, which must therefore outlive every call the peer
  // makes to it.
  srv.onExec = [this](const std::vector<PeerTree>& batch) { return RunBatch(batch); };
}

std::vector<std::u16string> SqlPeer::Ran() {
  std::lock_guard<std::mutex> l(m_);
  return ran_;
}

PeerTree SqlPeer::RunBatch(const std::vector<PeerTree>& batch) {
  std::map<Str, PeerTree> sets;
  // The map sorts by name, so order remembers in which sequence the data sets first appeared.
  std::vector<Str> order;
  for (const PeerTree& q : batch) {
    if (q.name != u"stmt" || q.kids.size() < 2) continue;
    const Str& sql = q.kids[0].value;
    const Str& name = q.kids[1].value;
    // Conditions see the results of earlier statements in this batch only, as sets starts empty on
    // each call.
    if (!Holds(q.kids.size() > 2 ? q.kids[2].value : u"", sets)) continue;
    {
      std::lock_guard<std::mutex> l(m_);
      // Noted before it runs, so Ran() also lists statements the server rejected. The lock covers
      // the list alone, not the query.
      ran_.push_back(sql);
    }
    const SqlResult r = Run(sql);
    PeerTree ds;
    ds.name = name;
    ds.Set(u"ok", r.ok ? u"1" : u"0");
    ds.Set(u"N", Dec(r.affected));
    if (!r.ok) {
      ds.Set(u"err", Dec(r.errNo)).Set(u"mssg", r.err).Set(u"native1", Dec(r.errNo));
    }
    for (size_t i = 0; i < r.rows.size(); ++i) {
      PeerTree& row = ds.Add(u"r" + Dec(static_cast<long long>(i)));
      for (size_t c = 0; c < r.cols.size() && c < r.rows[i].size(); ++c)
        row.Set(r.cols[c], r.rows[i][c]);
    }
    // Must come before the assignment below, which creates the key. With results for a, b and a
    // again, the answer holds a then b, and a carries its second result.
    if (!sets.count(name)) order.push_back(name);
    sets[name] = std::move(ds);
  }
  PeerTree t;
  t.name = u"exec";
  for (const Str& n : order) t.kids.push_back(sets[n]);
  return t;
}
