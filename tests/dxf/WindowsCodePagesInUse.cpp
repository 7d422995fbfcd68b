// Under Windows a program installs the system's code pages before it reads drawings; the
// host does it as it opens one, these tests before any of them runs.
#include "winhost/system/WindowsCodePages.h"

namespace {

const bool kInstalled = (winhost::UseWindowsCodePages(), true);

}  // namespace
