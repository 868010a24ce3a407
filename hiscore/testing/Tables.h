// Tables written the short way, as names (ASCII) with their points, and the bytes a table
// is stored as, so that a test shows its fixture and its expectation at a glance.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "HiscoreRec.h"

namespace zaf {

using Bytes = std::vector<unsigned char>;

// Five entries, best first; every stamp is stamp, the bytes after each name zero.
THiscoreTable TableOf(std::initializer_list<std::pair<std::string_view, int>> entries, double stamp = 45000.5);
// The five default entries.
THiscoreTable DefaultTable(double stamp);
Bytes BytesOf(const THiscoreTable& table);
// The first 160 bytes as a table; missing bytes are zero.
THiscoreTable TableFrom(const Bytes& bytes);
// "Anna/900 Bea/800 ...": the names as shown, with their points.
std::string Describe(const THiscoreTable& table);

}  // namespace zaf
