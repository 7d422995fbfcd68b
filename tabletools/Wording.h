#pragma once
// Pieces the tools' texts are made of.
#include <string>

namespace tabletools {

// text in double quotes, with \" \\ \t \r \n and \xNN for bytes that are not printable,
// so a message shows exactly what the file holds.
std::string Quoted(const std::string& text);

// "1 node" or "3 nodes".
std::string CountOf(long long count, const char* singular, const char* plural);

}  // namespace tabletools
