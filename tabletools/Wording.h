#pragma once
// Pieces the tools' texts are made of.
#include <string>

namespace tabletools {

// text in double quotes and escaped as text::Quoted does, but whole: a table's names
// are short, and a message about one shows exactly what the file holds.
std::string Quoted(const std::string& text);

// "1 node" or "3 nodes".
std::string CountOf(long long count, const char* singular, const char* plural);

}  // namespace tabletools
