// MariaDb: a private MariaDB server for tests, on 127.0.0.1 and a free port, with its data
// in a fresh temporary folder (Aria tables, no InnoDB files), started without grant tables
// and stopped with the fixture. Statements go through the mariadb client in batch mode.
// The server's sql_mode must lack NO_BACKSLASH_ESCAPES: the generated scripts' escapes
// (a backslash before each apostrophe and backslash) assume it, so Ok() is false otherwise.
//
// Use:
//   MariaDb db;
//   ASSERT_TRUE(db.Ok()) << db.Error();
//   ASSERT_TRUE(db.Run("CREATE TABLE t (a VARCHAR(20)); INSERT INTO t VALUES ('x')"));
//   MariaDb::Rows rows;
//   ASSERT_TRUE(db.Run("SELECT a FROM t", &rows));
#pragma once

#include <memory>
#include <string>
#include <vector>

class TempDir;

class MariaDb {
public:
  using Rows = std::vector<std::vector<std::string>>;

  MariaDb();   // starts the server and makes the database "t"; bounded to a few seconds
  ~MariaDb();  // stops the server and removes its folder
  MariaDb(const MariaDb&) = delete;
  MariaDb& operator=(const MariaDb&) = delete;

  bool Ok() const { return ok_; }
  int Port() const { return port_; }
  const std::string& Error() const { return err_; }

  // Runs the statements (UTF-8) in the database "t". Rows of the last result, each field
  // as the client prints it (NULL as "NULL"). False on a client error (Error() says why).
  bool Run(const std::string& sql, Rows* rows = nullptr);
  // The same for a statement in UTF-16 (as scripts build them).
  bool Run(const std::u16string& sql, Rows* rows = nullptr);

private:
  bool Start();
  bool Client(const std::string& sql, std::string* out);

  std::unique_ptr<TempDir> dir_;
  int pid_ = -1;
  int port_ = 0;
  bool ok_ = false;
  std::string err_;
};

// One server for all the tests of a suite: made before its first test, stopped after its
// last, and reached as db_ from the suite's fixture built on Base.
template <class Base>
class WithMariaDb : public Base {
protected:
  static void SetUpTestSuite() { db_ = new MariaDb(); }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static inline MariaDb* db_ = nullptr;
};
