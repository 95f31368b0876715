// The recording script bridge answering its XML document slots with the document model
// and the platform table, as the framework's bridge does.
#pragma once

class RecordingMnjFrnScr;
struct ApiTbl;

// Reads files whole through api (TxtGetLen, TxtLoad) and parses them into the element;
// writes an element re-indented with TxtSave (added to the cache); parses texts; makes,
// writes into and deletes documents.
void UseDocModel(RecordingMnjFrnScr& bridge, ApiTbl* api);
