// The script self-test suite: formatter checks, node checks and whole scripts.
#pragma once

#include <string>

#include "PrbTbl.h"

class ScrDebug;
class ScrEj;
class Variable;

// Step 1: every formatter row; why names the first that failed.
int PrbFmtDbl(std::string* why = nullptr);

// Prepares a fresh harness for the node rows: a1 = 4, a2 = 22, a3 to a5 empty.
void PrbValorSetUp(ScrEj* h);
// Runs one node row on a prepared harness (rows share its variables, in order); cell is
// the separate destination of the first rows. False with the reason on a failed check.
bool PrbNodeRow(ScrEj* h, Variable* cell, const NodeRow& row, ScrDebug* dbg, std::string* why);
// Step 2: every node row on h.
int PrbValor(ScrEj* h, ScrDebug* dbg, std::string* why = nullptr);

// A whole-script test's source: its lines joined by single carriage returns.
void AddPrbLine(std::u16string* holder, const std::u16string& line);
std::u16string PrbSource(const PrbWTest& test);
// Runs one whole-script test: compile, error check, Main, the call and the values.
bool PrbWhole(const PrbWTest& test, ScrDebug* dbg, std::string* why);

// One whole-script test of the suite, W1 to W28 by its number; 0 for a number it lacks.
int PrbCls(int num, ScrDebug* dbg, std::string* why = nullptr);
// The suite as the script manager's test slot runs it: the formatter checks, the node
// checks on a fresh harness, then W1 to W28 in order. Stops at the first step that fails
// and returns 0 (why names the step); 1 when every step passed.
int PrbScr(ScrDebug* dbg, std::string* why = nullptr);
