// The server protocol of both generations: opcodes, copy directions and greetings.
#pragma once

#include "ZDefs.h"

namespace zdb {

// The first int of every request.
// ORDER DbOp
enum DbOp : int {
  kOpPagGet = 1,     // session: request tree -> int n, n chars, reply tree
  kOpFileGet = 2,    // session: request tree -> int n, n bytes, reply tree
  kOpFileCopy = 3,   // database object: a copy direction and its items
  kOpFilePut = 4,    // session: text name, int keep, int n, n chars -> int result, int flag
  kOpBytesPut = 5,   // session: text name, int keep, int n, n bytes -> int result, int flag
  kOpEdtTbl = 6,     // database object: cursor request tree -> reply tree
  kOpTreeReq = 7,    // session: request tree -> reply tree
  kOpNamedReq = 8,   // session: text name, request tree -> reply tree
  kOpHello = 9,      // database object: request tree with ok="Hello" -> reply tree
  kOpEdtTbl7 = 6666, // older database object: cursor request tree -> reply tree
  kOpSrvReq7 = 7777, // older database object: request tree, answered at exec
  kOpSrvReq = 8888,  // database object: request tree, answered at exec
  kOpBye = 9999,     // database object: the current request tree (older: nothing)
};

// Directions of kOpFileCopy.
enum CopyDir : int {
  kCopyToSrv = 2,    // text destination, int n, n bytes
  kCopyFromSrv = 3,  // text source -> int n, n bytes
  kCopyInSrv = 4,    // text source, text destination
};

inline constexpr zchar kSvcScript[] = u"Servicio80";  // current database object
inline constexpr zchar kSvcSession[] = u"Servicio8";  // page and file session
inline constexpr zchar kSvcOlder[] = u"Servicio7";    // older database object

inline constexpr int kDefaultPort = 1801;
inline constexpr zchar kLoopback[] = u"127.0.0.1";

}  // namespace zdb
