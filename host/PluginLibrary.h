#pragma once
// The functions a plug-in library exports, by their plain names, and what the host
// expects of them.
class ClassDesc;

// The host interface version word: release 4000, interface number 8, revision 0.
constexpr unsigned long VERSION_3DSMAX = (4000ul << 16) | (8ul << 8) | 0ul;

extern "C" {
using LibDescriptionProc = const char* (*)();
using LibNumberClassesProc = int (*)();
// The descriptor of class i, none past the last one.
using LibClassDescProc = ClassDesc* (*)(int i);
// Must answer VERSION_3DSMAX for the host to load the library.
using LibVersionProc = unsigned long (*)();
// Non-zero: the host may load the library only when a class of it is first used.
using CanAutoDeferProc = int (*)();
}
