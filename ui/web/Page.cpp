// zaf_web_page: the page and its manifests with what the build drew written in: the pictures
// the first view shows, held as text; the first view of a first visit in every language of
// the catalogues, recorded from the window layer's own paint; the rules' text in every
// language; the main window's layout rule, compiled alone. A visitor then sees the game's
// page, laid out as the game lays it out, before its WebAssembly has arrived.
//   zaf_web_page TEMPLATE ART-DIR LAYOUT-WASM SITE-DIR
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArtNames.h"
#include "Catalogue.h"
#include "FirstView.h"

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

// An SVG file held in the page as text, marked with its place in the site: the page shows
// it from this copy rather than fetch the file, and it costs the page no elements of its own.
std::string Held(const std::string& art, const std::string& path) {
  const std::string svg = Read(art + '/' + path);
  if (svg.find("<svg") == std::string::npos || svg.find("</script") != std::string::npos)
    throw std::runtime_error(path + ": not an SVG file the page can hold");
  return "<script type=\"image/svg+xml\" data-file=\"" + path + "\">" + svg + "</script>\n";
}

// A small binary file held in the page's script.
std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned group = 0;
    for (std::size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[group >> (18 - 6 * k) & 63] : '=';
  }
  return out;
}

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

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

void Run(const std::string& templatePath, const std::string& art, const std::string& layout, const std::string& site) {
  std::string page = Read(templatePath);
  const std::string rule = Read(layout);
  // Older Chromes compile no larger module on the page's own thread: the first view would
  // then fall back to the whole form.
  if (rule.size() > 4096) throw std::runtime_error(layout + ": over 4 kB, which a page cannot compile at once");
  Fill(page, "@LAYOUT@", Base64(rule));
  const std::vector<std::string> languages = zaf::i18n::Available();
  const std::string source(zaf::i18n::kSourceLanguage);

  // The pictures the first view and the rules show, once each.
  std::string pictures = Held(art, zaf::art::sheetFile().path) + Held(art, "art/rules.svg");
  for (const std::string& language : languages)
    pictures += Held(art, zaf::art::siteFile(zaf::art::Picture::PanelBackground, language, source).path);
  Fill(page, "<!--@ART@-->", pictures);

  // A first visit has no table. A later one shows the view the last visit kept for it.
  KeptFiles none;

  std::string views;
  std::string joined;
  for (const std::string& language : languages) {
    if (!zaf::i18n::Use(language)) throw std::runtime_error("no catalogue for " + language);
    zaf::ui::Options options;
    options.language = language;
    const std::string first = FirstView(none, options);
    if (first.empty()) throw std::runtime_error("the first view in " + language + " reports an error");
    views += "<template id=\"view-" + language + "\">" + first + "</template>\n";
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
  if (argc != 5) {
    std::fprintf(stderr, "usage: zaf_web_page TEMPLATE ART-DIR LAYOUT-WASM SITE-DIR\n");
    return 2;
  }
  try {
    Run(argv[1], argv[2], argv[3], argv[4]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zaf_web_page: %s\n", e.what());
    return 1;
  }
  return 0;
}
