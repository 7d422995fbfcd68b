// The Windows build's text room calls no Windows function: the program installs the
// system's converter (winhost/system/WindowsCodePages.h).
#include "text/CodePageConversion.h"

namespace text {

CodePageConverter SystemCodePageConverter() { return nullptr; }

}  // namespace text
