// The desktop entry and the AppStream metadata in every language of the catalogues. Their
// untranslated texts are English, as the desktop's tools read them, and their Hungarian ones
// (Key[hu]= and xml:lang="hu") are the source texts the catalogues translate, so a new
// language's .po gives them its own without an edit here.
//   zaf_translate_data pot OUT.pot NAME=FILE...           the source texts, for the template
//   zaf_translate_data desktop|metainfo IN OUT CODE=MO...  IN with each language's texts added
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Catalogue.h"

namespace {

using zaf::i18n::Catalogue;

std::optional<std::string> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A Hungarian text: where it stands (its first line) and the line range it fills.
struct Source {
  std::string text;
  std::size_t first = 0, last = 0;
  std::string key;     // the desktop entry's key, or the metadata's element name
  std::string indent;  // the metadata's indentation
};

// "Comment[hu]=..." lines.
std::vector<Source> DesktopSources(const std::vector<std::string>& lines) {
  std::vector<Source> found;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto at = lines[i].find("[hu]=");
    if (at == std::string::npos || lines[i].find('=') < at) continue;
    found.push_back({lines[i].substr(at + 5), i, i, lines[i].substr(0, at), ""});
  }
  return found;
}

// <name xml:lang="hu">text</name>, over one line or several; the text's white space is
// folded as the metadata's readers fold it.
std::vector<Source> MetainfoSources(const std::vector<std::string>& lines) {
  std::vector<Source> found;
  const std::string mark = " xml:lang=\"hu\">";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto at = lines[i].find(mark);
    const auto open = lines[i].find('<');
    if (at == std::string::npos || open == std::string::npos || open > at) continue;
    Source s;
    s.key = lines[i].substr(open + 1, at - open - 1);
    s.indent = lines[i].substr(0, open);
    const std::string close = "</" + s.key + ">";
    std::string raw = lines[i].substr(at + mark.size());
    std::size_t j = i;
    while (raw.find(close) == std::string::npos && j + 1 < lines.size()) raw += "\n" + lines[++j];
    const auto end = raw.find(close);
    if (end == std::string::npos) continue;
    raw.resize(end);
    std::istringstream words(raw);
    for (std::string w; words >> w;) s.text += (s.text.empty() ? "" : " ") + w;
    s.first = i;
    s.last = j;
    found.push_back(s);
  }
  return found;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

int Pot(const std::string& output, int count, char** files) {
  std::map<std::string, std::vector<std::string>> where;
  std::vector<std::string> order;
  for (int i = 0; i < count; ++i) {
    const std::string arg = files[i];
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq), path = arg.substr(eq + 1);
    const auto text = Read(path);
    if (!text) {
      std::fprintf(stderr, "zaf_translate_data: cannot read %s\n", path.c_str());
      return 1;
    }
    const auto lines = Lines(*text);
    const bool desktop = name.ends_with(".desktop");
    for (const Source& s : desktop ? DesktopSources(lines) : MetainfoSources(lines)) {
      if (!where.count(s.text)) order.push_back(s.text);
      where[s.text].push_back(name + ":" + std::to_string(s.first + 1));
    }
  }
  std::ofstream out(output, std::ios::binary);
  out << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  for (const std::string& text : order) {
    out << "#:";
    for (const std::string& w : where[text]) out << ' ' << w;
    out << "\nmsgid " << Quoted(text) << "\nmsgstr \"\"\n\n";
  }
  return out ? 0 : 1;
}

int Translate(bool desktop, const std::string& input, const std::string& output, int count, char** catalogues) {
  const auto text = Read(input);
  if (!text) {
    std::fprintf(stderr, "zaf_translate_data: cannot read %s\n", input.c_str());
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> languages;  // code, .mo bytes
  for (int i = 0; i < count; ++i) {
    const std::string arg = catalogues[i];
    const auto eq = arg.find('=');
    const std::string code = arg.substr(0, eq);
    // English is the files' own untranslated text.
    if (code == "en") continue;
    const auto mo = Read(arg.substr(eq + 1));
    if (!mo || !Catalogue::parse(*mo)) {
      std::fprintf(stderr, "zaf_translate_data: %s is no catalogue\n", arg.c_str());
      return 1;
    }
    languages.emplace_back(code, *mo);
  }
  // Read once the bytes stay where they are.
  std::vector<Catalogue> parsed;
  for (const auto& language : languages) parsed.push_back(*Catalogue::parse(language.second));
  const auto lines = Lines(*text);
  const auto sources = desktop ? DesktopSources(lines) : MetainfoSources(lines);
  std::ofstream out(output, std::ios::binary);
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The metadata lists the languages the program speaks.
    if (!desktop && lines[i].find("</languages>") != std::string::npos)
      for (const auto& [code, mo] : languages)
        if (text->find("<lang>" + code + "</lang>") == std::string::npos)
          out << lines[i].substr(0, lines[i].find('<')) << "  <lang>" << code << "</lang>\n";
    out << lines[i] << '\n';
    while (next < sources.size() && sources[next].last == i) {
      const Source& s = sources[next++];
      for (std::size_t l = 0; l < languages.size(); ++l) {
        const std::string& code = languages[l].first;
        const char* translated = parsed[l].find(s.text);
        if (!translated) continue;
        if (desktop)
          out << s.key << '[' << code << "]=" << translated << '\n';
        else
          out << s.indent << '<' << s.key << " xml:lang=\"" << code << "\">" << translated << "</" << s.key << ">\n";
      }
    }
  }
  return out ? 0 : 1;
}

}  // namespace

// Built alone, without the programs' catalogues.
std::span<const zaf::i18n::Embedded> zaf::i18n::EmbeddedCatalogues() { return {}; }

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "pot" && argc >= 3) return Pot(argv[2], argc - 3, argv + 3);
  if ((mode == "desktop" || mode == "metainfo") && argc >= 4)
    return Translate(mode == "desktop", argv[2], argv[3], argc - 4, argv + 4);
  std::fputs("usage: zaf_translate_data pot OUT.pot NAME=FILE...\n"
             "       zaf_translate_data desktop|metainfo IN OUT CODE=MO...\n",
             stderr);
  return 2;
}
