// Reading the values rows hold, the same way for both databases.
#include "Database.h"

#include <charconv>

namespace zaf::server {

// Converts one database value to the type asked for, whichever of number or text it arrived as; a
// null fits neither and throws, so a column that may be null needs IsNull first.
std::int64_t AsInt(const Value& v) {
  if (const auto* n = std::get_if<std::int64_t>(&v)) return *n;
  if (const auto* s = std::get_if<std::string>(&v)) {
    std::int64_t n = 0;
    const auto [ptr, ec] = std::from_chars(s->data(), s->data() + s->size(), n);
    // Digits must fill the whole text: "12a" stops at the a and falls through to the throw.
    if (ec == std::errc() && ptr == s->data() + s->size()) return n;
  }
  throw DatabaseError("a number was expected from the database");
}

std::string AsText(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
  throw DatabaseError("a text was expected from the database");
}

bool IsNull(const Value& v) { return std::holds_alternative<std::nullptr_t>(v); }

}  // namespace zaf::server
