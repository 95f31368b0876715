// Paper: the system's paper codes, the driver paper-size numbers they stand for, and the
// physical sizes of those papers.
#pragma once

#include <string>

namespace zapi {

// The paper-size number of a paper code; 0 for a code outside the table.
int PaperSizeOfCode(int code);
// The paper code of a paper-size number; 0 for a size outside the table.
int PaperCodeOfSize(int size);
// The physical paper of a size number in tenths of a millimetre, as the paper is listed
// (most portrait, a few landscape); false for 0 and unknown numbers.
bool PaperDims(int size, int* width, int* length);
// The size number of a paper of these dimensions (tenths of a mm, within 1 mm, either
// way round); 0 when no listed paper matches.
int PaperSizeOfDims(int width, int length);
// The standard media name (PWG) of a paper in tenths of a mm, for the spooler; a custom
// name when no standard paper matches.
std::string PaperMediaName(int width, int length);

}  // namespace zapi
