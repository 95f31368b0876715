// WzrdWebJsLib: the client script library that every generated web page carries.
#pragma once

#include <string>

#include "ZDefs.h"

// Appends the library as addXml lines: the blocks Zml (the page's data tree and request
// buffer), Screen (elements, the marked field, focus order, cookies and the div grids),
// Search (the search panel) and Mssg (the message box), each under its banner comment.
// It declares no instance: the page makes zml, scr and its doc, and declares the globals
// _z_source, _z_lang, _z_user and _z_session. The grid's image paths splice the page
// script's _z_srv, which must be set before these lines run. Every call writes the same.
void WzrdWebJsLib(std::u16string& out);
