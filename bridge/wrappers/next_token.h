// Tokens that stand for something pending in a table: positive integers,
// counted up from the last one issued, that start again at 1 after the
// largest and pass over those still in the table.
#pragma once

#include <limits>

template <class Token, class Table>
Token NextFreeToken(Token& last, const Table& pending) {
  do {
    last = last == std::numeric_limits<Token>::max() ? 1 : last + 1;
  } while (pending.count(last) != 0);
  return last;
}
