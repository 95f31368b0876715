// ObjTbl: the record commands that write into the table.
#include "controls/table/ObjTbl.h"

#include "ctl/ObjBs.h"
#include "xml/EXml.h"

// Record writes by kind; every failure inside is caught and answers 0.
int ObjTbl::ReadValRec(int, int, int, int, int, EXml*, int, int, int kind, EXml* args, int, int) {
  try {
    switch (kind) {
      case 10: return PrintJob(args);
      default: return 1;
    }
  } catch (...) {
    return 0;
  }
}
