#pragma once
// Pieces the tools' texts are made of.
#include <string>

namespace tabletools {

// text in double quotes, with \" \\ \t \r \n, and \xNN for control bytes, for bytes that are
// not UTF-8 and for invisible characters (a byte-order mark, a zero-width space),
// so a message shows exactly what the file holds.
std::string Quoted(const std::string& text);

// "1 node" or "3 nodes".
std::string CountOf(long long count, const char* singular, const char* plural);

}  // namespace tabletools
