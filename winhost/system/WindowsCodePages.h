#pragma once
// The double-byte code pages of drawings (932, 936, 949, 950 and Thai 874) through the
// system's own tables, MultiByteToWideChar, for the portable rooms' text seam.

namespace winhost {

// Makes text::ConvertCodePage convert with the system's tables; once is enough, again
// does no harm.
void UseWindowsCodePages();

}  // namespace winhost
