// zaf_web_page: the page and its manifests with what the build drew written in: the pictures
// the first view shows, inline; the first view of a first and of a later visit in every
// language of the catalogues, recorded from the window layer's own paint; the rules' text in
// every language. A visitor then sees the game's page before its WebAssembly has arrived.
//   zaf_web_page TEMPLATE ART-DIR SITE-DIR
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArtNames.h"
#include "Catalogue.h"
#include "FirstView.h"
#include "Hiscore.h"

namespace {

using zaf::ui::web::FirstView;
using zaf::ui::web::KeptFiles;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out || !(out << text) || !out.flush()) throw std::runtime_error(path + ": cannot write");
}

// Puts text where the template has mark, once.
void Fill(std::string& page, const std::string& mark, const std::string& text) {
  const std::size_t at = page.find(mark);
  if (at == std::string::npos || page.find(mark, at + 1) != std::string::npos)
    throw std::runtime_error("the page template should have " + mark + " once");
  page.replace(at, mark.size(), text);
}

// An SVG file as an element of the page: without its XML declaration, and marked with its
// place in the site, so that the page draws from this copy rather than fetch the file.
std::string Inline(const std::string& art, const std::string& path) {
  const std::string svg = Read(art + '/' + path);
  const std::size_t root = svg.find("<svg");
  if (root == std::string::npos) throw std::runtime_error(path + ": not an SVG file");
  return "<svg data-file=\"" + path + '"' + svg.substr(root + 4);
}

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// What the window shows of a load, when nothing is shown.
class Unseen final : public zaf::HiscoreView {
  void firstRun() override {}
  void showTable(const zaf::THiscoreTable&) override {}
};

// The manifest of an installed app in one language.
std::string Manifest(const std::string& language) {
  const std::string lang = [&] {
    std::string tag = language;
    for (char& c : tag)
      if (c == '_') c = '-';
    return tag;
  }();
  return "{\n"
         "  \"name\": \"Zafirella\",\n"
         "  \"short_name\": \"Zafirella\",\n"
         "  \"description\": " + Json(zaf::i18n::tr("Keresd meg a 25 elrejtett pénzeszsákot a nyilak nyomán!")) + ",\n"
         "  \"lang\": " + Json(lang) + ",\n"
         "  \"start_url\": \"./\",\n"
         "  \"scope\": \"./\",\n"
         "  \"display\": \"fullscreen\",\n"
         "  \"orientation\": \"landscape\",\n"
         "  \"background_color\": \"#ffffff\",\n"
         "  \"theme_color\": \"#ffffff\",\n"
         "  \"categories\": [\"games\"],\n"
         "  \"icons\": [\n"
         "    { \"src\": \"icons/zafirella.svg\", \"sizes\": \"any\", \"type\": \"image/svg+xml\" },\n"
         "    { \"src\": \"icons/zafirella-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\" },\n"
         "    { \"src\": \"icons/zafirella-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\" },\n"
         "    { \"src\": \"icons/zafirella-maskable-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", "
         "\"purpose\": \"maskable\" }\n"
         "  ]\n"
         "}\n";
}

void Run(const std::string& templatePath, const std::string& art, const std::string& site) {
  std::string page = Read(templatePath);
  const std::vector<std::string> languages = zaf::i18n::Available();
  const std::string source(zaf::i18n::kSourceLanguage);

  // The pictures the first view and the rules show, once each.
  std::string pictures = "<svg id=\"art\" width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs>";
  pictures += Inline(art, zaf::art::sheetFile().path);
  pictures += Inline(art, "art/rules.svg");
  for (const std::string& language : languages)
    pictures += Inline(art, zaf::art::siteFile(zaf::art::Picture::PanelBackground, language, source).path);
  pictures += "</defs></svg>";
  Fill(page, "<!--@ART@-->", pictures);

  // A first visit has no table, a later one the defaults that the first made.
  KeptFiles none;
  KeptFiles table;
  zaf::THiscoreTable defaults{};
  Unseen unseen;
  zaf::HiscoreStore("HISCORE.DAT", table).load(defaults, unseen);

  std::string views;
  std::string joined;
  for (const std::string& language : languages) {
    if (!zaf::i18n::Use(language)) throw std::runtime_error("no catalogue for " + language);
    zaf::ui::Options options;
    options.language = language;
    const std::string first = FirstView(none, options), later = FirstView(table, options);
    if (first.empty() || later.empty()) throw std::runtime_error("the first view in " + language + " reports an error");
    views += "<template id=\"view-" + language + "-first\">" + first + "</template>\n";
    views += "<template id=\"view-" + language + "-later\">" + later + "</template>\n";
    views += "<template id=\"rules-" + language + "\">" + Read(art + "/rules/" + language + ".html") + "</template>\n";
    Write(site + (language == source ? "/manifest.webmanifest" : "/manifest-" + language + ".webmanifest"),
          Manifest(language));
    joined += (joined.empty() ? "" : ",") + language;
  }
  zaf::i18n::Use(source);
  Fill(page, "<!--@VIEWS@-->", views);
  Fill(page, "/*@RULES-CSS@*/", Read(art + "/rules/rules.css"));
  Fill(page, "@LANGUAGES@", joined);
  Write(site + "/index.html", page);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zaf_web_page TEMPLATE ART-DIR SITE-DIR\n");
    return 2;
  }
  try {
    Run(argv[1], argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zaf_web_page: %s\n", e.what());
    return 1;
  }
  return 0;
}
