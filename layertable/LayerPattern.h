#pragma once
// Layer names compare as CAD programs compare them, without regard to case. A pattern
// of a Layer Material Table may stand for many layers: * for any run of characters
// (none included), ? for exactly one.
#include <string>
#include <string_view>

namespace layertable {

// The name with its capitals in lower case: those of ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic, in UTF-8. Other bytes stay as they are.
std::string FoldedCase(std::string_view name);

// Whether pattern holds * or ?.
bool HasWildcards(std::string_view pattern);

// Both must be folded already (FoldedCase): a table's patterns are folded once, not
// once per node.
bool MatchesFolded(std::string_view foldedPattern, std::string_view foldedLayer);

bool MatchesLayer(std::string_view pattern, std::string_view layer);

}  // namespace layertable
