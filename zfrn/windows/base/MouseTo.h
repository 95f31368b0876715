// MouseTo: a queued mouse event handed to the element handler of its kind.
#pragma once

class Base;
class VnEvntM;

// The handler of the kind (left down, up, double click, right down, up, move, wheel) runs on
// the element; 1 when the kind has one, 0 for the others (the non-client press among them)
// and without an element.
int MouseTo(Base* elm, VnEvntM* e, int kind);
