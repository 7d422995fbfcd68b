#pragma once
// The words of the scene file format, shared by its reader and writer.
#include <cstddef>
#include <string_view>

#include "host/HostTypes.h"
#include "scenejson/FileForm.h"

namespace scenejson {

// Text of a NodeKey or DocumentKey code.
const char* NodeKeyName(int code);
// The end of the key of code, in its quotes, when it stands at text[at]; kNoJson (npos)
// otherwise. No key's word holds a quote or an escape: the quotes and the word are then
// the whole string.
std::size_t QuotedNodeKeyEnd(std::string_view text, std::size_t at, int code);
const char* DocumentKeyName(int code);
// The code of a known key, 0 for any other key.
int NodeKeyCode(std::string_view key);
int DocumentKeyCode(std::string_view key);

// "geometry", "camera", "light", "shape" or "helper"; none for other superclasses.
const char* SuperClassName(SClass_ID superClass);
bool FindSuperClass(std::string_view name, SClass_ID& superClass);

// A wire colour written "#RRGGBB", and whether its digits were lower case; false for
// any other text.
bool ReadWireText(std::string_view text, PackedColor& wire, WireForm& form);

}  // namespace scenejson
