// The command line of both programs.
#include "Options.h"

namespace zaf::ui {
namespace {

constexpr std::string_view kHelp =
    "Használat: zafirella [KAPCSOLÓK]\n"
    "Kincskereső logikai játék: nyilak vezetnek a 25 elrejtett pénzeszsákhoz.\n"
    "\n"
    "  -w, --window     ablakban fut: a képernyő felbontását és az asztal ikonjait\n"
    "                   nem érinti; F11 vált ablak és teljes képernyő között\n"
    "      --colour-safe  a távoli nyilak színük mellett második nyílheggyel is\n"
    "                   különböznek a közeliektől (színtévesztőknek)\n"
    "  -h, --help       ez a súgó\n"
    "      --version    a játék változata\n"
    "\n"
    "Kapcsoló nélkül a játék az egész képernyőt elfoglalja, és ha a monitor tudja,\n"
    "1024 × 768-ra, 70 Hz-re vált; kilépéskor visszaállítja az eredetit.\n"
    "A legjobb öt eredményt a HISCORE.DAT fájl őrzi az aktuális könyvtárban.\n"
    "Kilépés: a jobb alsó piros gomb.\n"
    "\n"
    "Billentyűk:\n"
    "  nyilak          a kurzor mozgatása a táblán\n"
    "  szóköz, Enter   a kurzor alatti mező felfedése\n"
    "  F2, Ctrl+N      új játék\n"
    "  F1              a játékszabály mutatása és elrejtése (Esc: elrejtés)\n"
    "  M               hang be/ki\n"
    "  F11             ablak vagy teljes képernyő\n"
    "  Ctrl+Q          kilépés\n";

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine line;
  for (std::string_view arg : args) {
    if (arg == "-w" || arg == "--window") {
      line.options.windowed = true;
    } else if (arg == "--colour-safe" || arg == "--color-safe") {
      line.options.colourSafe = true;
    } else if (arg == "-h" || arg == "--help") {
      return {CommandLine::Action::Help, line.options, std::string(kHelp)};
    } else if (arg == "--version") {
      return {CommandLine::Action::Version, line.options, "zafirella " ZAF_VERSION "\n"};
    } else {
      return {CommandLine::Action::Wrong, line.options,
              "zafirella: ismeretlen kapcsoló: " + std::string(arg) + "\nSúgó: zafirella --help\n"};
    }
  }
  return line;
}

}  // namespace zaf::ui
