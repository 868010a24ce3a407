// The command line of every program.
#include "Options.h"

#include <vector>

#include "Catalogue.h"

namespace zaf::ui {
namespace {

using i18n::tr;

// "hu, en": the languages this program has.
std::string Languages() {
  std::string list;
  for (const std::string& language : i18n::Available()) {
    if (language == "qps") continue;  // the tests' pseudo-language is no player's choice
    list += list.empty() ? "" : ", ";
    list += language;
  }
  return list;
}

// The lines are translated one by one so that a translator keeps the columns in view; the
// option names themselves stay as they are typed.
std::string HelpText() {
  std::string text;
  const auto line = [&text](const char* translated) {
    text += translated;
    text += '\n';
  };
  line(tr("Használat: zafirella [KAPCSOLÓK]"));
  line(tr("Kincskereső logikai játék: nyilak vezetnek a 25 elrejtett pénzeszsákhoz."));
  line("");
  line(tr("  -w, --window     ablakban fut: a képernyő felbontását és az asztal ikonjait\n"
          "                   nem érinti; F11 vált ablak és teljes képernyő között"));
  line(tr("      --colour-safe  a távoli nyilak színük mellett második nyílheggyel is\n"
          "                   különböznek a közeliektől (színtévesztőknek)"));
  line(i18n::Format(tr("      --lang NYELV a játék nyelve: %s (alapból a rendszeré)"), {Languages()}).c_str());
  line(tr("  -h, --help       ez a súgó"));
  line(tr("      --version    a játék változata"));
  line("");
  line(tr("Kapcsoló nélkül a játék az egész képernyőt elfoglalja, és ha a monitor tudja,\n"
          "1024 × 768-ra, 70 Hz-re vált; kilépéskor visszaállítja az eredetit."));
  line(tr("A legjobb öt eredményt a HISCORE.DAT fájl őrzi az aktuális könyvtárban."));
  line(tr("Kilépés: a jobb alsó piros gomb."));
  line("");
  line(tr("Billentyűk:"));
  line(tr("  nyilak          a kurzor mozgatása a táblán"));
  line(tr("  szóköz, Enter   a kurzor alatti mező felfedése"));
  line(tr("  F2, Ctrl+N      új játék"));
  line(tr("  F1              a játékszabály mutatása és elrejtése (Esc: elrejtés)"));
  line(tr("  M               hang be/ki"));
  line(tr("  F11             ablak vagy teljes képernyő"));
  line(tr("  Ctrl+Q          kilépés"));
  return text;
}

CommandLine Wrong(const std::string& message) {
  return {CommandLine::Action::Wrong, {}, message + "\n" + tr("Súgó: zafirella --help") + "\n"};
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args,
                             std::span<const std::string> systemLanguages) {
  // The language first, whatever its place, so that every later word is in it.
  std::string asked;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--lang" && i + 1 < args.size()) asked = args[i + 1];
    else if (args[i].starts_with("--lang=")) asked = args[i].substr(7);
  }
  // An asked language the program lacks is complained of in the system's.
  std::vector<std::string> wanted(systemLanguages.begin(), systemLanguages.end());
  if (!asked.empty()) wanted.insert(wanted.begin(), asked);
  const std::string language = i18n::Choose(wanted);
  i18n::Use(language);
  // "--lang xx" for a language the program lacks is a mistake, not a wish for the default.
  if (!asked.empty() && !i18n::Match(asked))
    return Wrong(i18n::Format(tr("zafirella: ismeretlen nyelv: %s (van: %s)"), {asked, Languages()}));

  CommandLine line;
  line.options.language = language;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-w" || arg == "--window") {
      line.options.windowed = true;
    } else if (arg == "--colour-safe" || arg == "--color-safe") {
      line.options.colourSafe = true;
    } else if (arg == "--lang" && i + 1 < args.size()) {
      ++i;
    } else if (arg.starts_with("--lang=")) {
    } else if (arg == "-h" || arg == "--help") {
      return {CommandLine::Action::Help, line.options, HelpText()};
    } else if (arg == "--version") {
      return {CommandLine::Action::Version, line.options, "zafirella " ZAF_VERSION "\n"};
    } else {
      CommandLine wrong = Wrong(i18n::Format(tr("zafirella: ismeretlen kapcsoló: %s"), {arg}));
      wrong.options = line.options;
      return wrong;
    }
  }
  return line;
}

}  // namespace zaf::ui
