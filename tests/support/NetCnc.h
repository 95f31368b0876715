// The connection table filled with the platform's real TCP connections (zapi/net). Header
// only: a test that includes it links zapi_net.
#pragma once

#include "api/CncTbl.h"
#include "tables/Slots.h"

inline CncTbl& NetCnc() {
  using namespace zapi;
  // ORDER CncTbl
  static CncTbl tbl{CncOpen,        CncOpenSrv,       CncOpenSrvPeer, CncSendTxt,       CncSendChars,
                    CncSendInt,     CncSendBytes,     CncRecvTxt,     CncRecvChars,     CncRecvInt,
                    CncRecvBytes,   CncIsOpen,        CncPackSendBegin, CncPackSendEnd, CncPackRecvBegin,
                    CncPackRecvEnd, CncClose,         CncGetPort,     CncGetSock,       CncWaitRecv,
                    CncFail,        [] {},            CncSetDeadline, CncTimedOut};
  return tbl;
}
