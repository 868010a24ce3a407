// zaf_pseudo: the filter that msgfilter runs on every message to make the pseudo-language.
// Each line of a text becomes "[" + the line + filler + "]": the brackets show a text that
// went through the catalogue, and the filler makes it about two fifths longer, as German
// and Finnish often are, so the tests see whether every place has room for a longer
// language. The line itself is kept whole, so its markup, its placeholders and its
// columns stay as they were; the filler is plain words, which wrap like a translation.
//   msgfilter -i IN.po -o OUT.po zaf_pseudo
#include <cstddef>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Two fifths more shown characters, rounded up.
constexpr std::size_t kGrowthPercent = 40;

// Lorem ipsum: any reader sees it is filler, and its letters are as wide as a text's.
constexpr std::string_view kFiller =
    "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt "
    "ut labore et dolore magna aliqua ";

// The characters a reader sees: a tag shows none, an entity one, a UTF-8 sequence one.
std::size_t Shown(std::string_view line) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '<') {
      const std::size_t end = line.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    } else if (c == '&') {
      const std::size_t end = line.find(';', i);
      if (end != std::string_view::npos && end - i <= 8) i = end;
    } else if ((static_cast<unsigned char>(c) & 0xc0) == 0x80) {
      continue;  // a UTF-8 continuation byte
    }
    ++n;
  }
  return n;
}

// The filler for a line: a space and then words, extra characters in all. It never ends in
// a space, which a picture's text or an HTML block would drop.
std::string Filler(std::size_t extra) {
  std::string words;
  while (words.size() + 1 < extra || (!words.empty() && words.back() == ' '))
    words += kFiller[words.size() % kFiller.size()];
  if (words.empty()) words = kFiller.substr(0, 1);
  return ' ' + words;
}

std::string Pseudo(std::string_view line) {
  const std::size_t shown = Shown(line);
  if (shown == 0) return "[" + std::string(line) + "]";
  const std::size_t extra = (shown * kGrowthPercent + 99) / 100;
  return "[" + std::string(line) + Filler(extra) + "]";
}

}  // namespace

int main() {
  std::ostringstream in;
  in << std::cin.rdbuf();
  const std::string text = in.str();
  // Line by line, so that a text of several lines (the help's) keeps its columns.
  std::string out;
  std::size_t from = 0;
  while (true) {
    const std::size_t end = text.find('\n', from);
    if (end == std::string::npos) {
      if (from < text.size()) out += Pseudo(std::string_view(text).substr(from));
      break;
    }
    out += Pseudo(std::string_view(text).substr(from, end - from)) + '\n';
    from = end + 1;
  }
  std::cout << out;
  return std::cout ? 0 : 1;
}
