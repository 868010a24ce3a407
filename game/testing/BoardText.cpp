// Reading and writing boards in their short text form.
#include "BoardText.h"

#include <stdexcept>
#include <vector>

namespace zaf {

// Splits the text into trimmed, non-blank rows first and decodes them afterwards, so a wrong row
// count is reported before any unknown character is.
Position ParseBoard(std::string_view text) {
  std::vector<std::string_view> rows;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline. Without the npos case, end + 1 would wrap to 0, substr
    // would return the same text and the loop would never finish.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    if (!line.empty()) rows.push_back(line);
  }
  if (rows.size() != kRows) throw std::invalid_argument("a board has 23 rows");

  Position p;
  for (int y = 1; y <= kRows; ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y - 1)];
    if (row.size() != kColumns) throw std::invalid_argument("row " + std::to_string(y) + " is not 22 fields");
    for (int x = 1; x <= kColumns; ++x) {
      const char ch = row[static_cast<std::size_t>(x - 1)];
      std::uint8_t code;
      bool covered = true;
      switch (ch) {
        case '.': code = Tile::Empty; break;
        // Only this case records the treasure's place. With several '*' the last one in reading
        // order sets TreasureX and TreasureY, though each field keeps its treasure code.
        case '*':
          code = Tile::Treasure;
          p.totals.TreasureX = static_cast<std::uint8_t>(x);
          p.totals.TreasureY = static_cast<std::uint8_t>(y);
          break;
        case '$': code = Tile::Money; break;
        case 'B': code = Tile::Bone; break;
        case 'P': code = Tile::Palm; covered = false; break;
        case 'R': code = Tile::Rock; covered = false; break;
        case 'o': code = Tile::Treasure; covered = false; break;
        case 'm': code = Tile::Money; covered = false; break;
        case 'b': code = Tile::Bone; covered = false; break;
        default: throw std::invalid_argument(std::string("unknown field '") + ch + "'");
      }
      p.board.code(x, y) = code;
      p.board.open(x, y) = covered ? 0 : 1;
      // Treasure, money and bones count here as well as plain fields: 506 fields with 6 revealed
      // palms give a FreeCount of 500.
      if (covered) ++p.totals.FreeCount;
    }
  }
  return p;
}

// Needs TreasureX and TreasureY set first, because HintCode computes each hint from them. Codes
// from Tile::Treasure upwards stay as they are.
void LayHints(Position& position) {
  Board& b = position.board;
  const Totals& t = position.totals;
  for (int x = 1; x <= kColumns; ++x)
    for (int y = 1; y <= kRows; ++y)
      if (b.code(x, y) < Tile::Treasure) b.code(x, y) = HintCode(x, y, t.TreasureX, t.TreasureY);
}

// Rows end with a newline, the last one too. The result parses back only while no hint is
// revealed, since ParseBoard rejects 'h'.
std::string BoardText(const Board& board) {
  std::string out;
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      const std::uint8_t c = board.code(x, y);
      char ch;
      if (board.covered(x, y)) {
        ch = c == Tile::Treasure ? '*' : c == Tile::Money ? '$' : c == Tile::Bone ? 'B' : '.';
      } else {
        ch = c == Tile::Palm ? 'P' : c == Tile::Rock ? 'R' : c == Tile::Treasure ? 'o'
           : c == Tile::Money ? 'm' : c == Tile::Bone ? 'b' : 'h';
      }
      out += ch;
    }
    out += '\n';
  }
  return out;
}

}  // namespace zaf
