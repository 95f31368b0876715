// SqlPeer: the exec hook of SrvPeer over a MariaDB server of the tests (MariaDb), through a
// client connection of its own to the server's database "t". Each "stmt" request of a batch
// (statement, data set, optional condition) runs in order; its result replaces its data
// set in the answer: attributes ok ("1"/"0"), N (rows matched or read), and on failure err,
// mssg and native1; rows r0, r1 ... with one attribute per column. The conditions the
// generated scripts use are applied first: "if get(X,N)='v'" (X's N equals v) and
// "if N(X)='v'" (X's row count equals v), each also with ">" for "greater than"; a
// statement whose condition fails does not run.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/SrvPeer.h"

class MariaDb;

// What one statement gave.
struct SqlResult {
  bool ok = false;
  unsigned errNo = 0;
  std::u16string err;        // the server's message when not ok
  long long affected = 0;    // rows matched by an UPDATE, DELETE or INSERT; rows of a SELECT
  std::vector<std::u16string> cols;
  std::vector<std::vector<std::u16string>> rows;  // NULL as the empty text
};

class SqlPeer {
public:
  explicit SqlPeer(MariaDb& db);  // connects (found rows counted for updates)
  ~SqlPeer();
  SqlPeer(const SqlPeer&) = delete;
  SqlPeer& operator=(const SqlPeer&) = delete;
  bool Ok() const { return db_ != nullptr; }
  // One statement on the peer's connection.
  SqlResult Run(const std::u16string& sql);
  // Installs the hook on the peer (before clients connect).
  void Attach(SrvPeer& srv);
  PeerTree RunBatch(const std::vector<PeerTree>& batch);
  // The statements that ran, in order (read after the peer answered).
  std::vector<std::u16string> Ran();

private:
  void* db_ = nullptr;  // MYSQL*
  std::mutex m_;
  std::vector<std::u16string> ran_;
};
