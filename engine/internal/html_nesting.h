// How deeply a page's elements nest, told from its tags without parsing it:
// the parser's time and memory grow with the square of the nesting depth, so
// pages nested far deeper than real pages are refused before they reach it.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Pages whose elements nest deeper than this are not loaded.
inline constexpr std::size_t kMaxPageNesting = 1000;

// True when the elements of |html| (UTF-8) may nest deeper than |limit|
// levels. The scan reads tags, comments and raw text as the tokenizer does,
// and closes elements where the parser does: at their end tags, within the
// end tag's scope, and implicitly (a list item by the next, a cell by the
// next row, a paragraph by a block, ...). Formatting elements closed by an
// enclosing element still count until their own end tag, as the parser may
// open them again. Where it cannot tell, it counts too deep rather than too
// shallow.
bool MayNestDeeperThan(const std::string& html, std::size_t limit);

}  // namespace engine
