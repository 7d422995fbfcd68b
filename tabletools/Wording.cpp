/*
 * Builds the quoted names and counted nouns that messages are made of, leaving the escaping to
 * text::Quoted.
 */
#include "tabletools/Wording.h"

#include "text/Quoted.h"

namespace tabletools {

std::string Quoted(const std::string& text) { return text::Quoted(text, text::kWhole); }

std::string CountOf(long long count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace tabletools
