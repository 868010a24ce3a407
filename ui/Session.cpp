// The game and the high scores of one run.
#include "Session.h"

#include <chrono>

#include "Catalogue.h"

namespace zaf::ui {

// Passes new games, reveals and clock ticks to the rules' game, and puts what a reveal or a new
// deal did into announced sentences. A reveal that ends the game goes on to the record flow, which
// works on the same table and store that loading and importing use. open() seeds the generator, so
// it has to come before the first newGame() for the boards to differ from run to run. The record
// flow is built last because it keeps references to the table, the store and the game.
Session::Session(zaf::Screen& screen, zaf::HiscoreView& tableView, Announcer& announcer, NameWindow& nameWindow,
                 SummaryWindow& summaryWindow, zaf::FileSystem& files, zaf::Random& random)
    : view_(tableView),
      announcer_(announcer),
      random_(random),
      store_("HISCORE.DAT", files),
      game_(screen, random_, table_),
      records_(nameWindow, summaryWindow, table_, store_, tableView, game_) {}

void Session::open() {
  random_.Seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  store_.load(table_, view_);
}

void Session::newGame() {
  game_.newGame();
  // Said after the deal, so that the treasure value read here is the new game's.
  announcer_.announce(i18n::Format(i18n::tr(i18n::N_("Új játék: %s pénzeszsák rejtőzik egymás után. Aktuális kincs: %s.")),
                                   {std::to_string(zaf::kTreasuresPerGame), std::to_string(game_.totals().TreasureValue)}));
}

void Session::reveal(int x, int y) {
  // A copy, as the reveal changes the counters: with TreasureSum at 500 before and 800 after, the
  // bag is said to have paid +300.
  const zaf::Totals before = game_.totals();
  // A field that lay open already (a palm, a rock) takes its click and changes nothing.
  const bool covered = game_.board().covered(x, y);
  const auto over = game_.reveal(x, y);
  if (covered) announcer_.announce(Revealed(x, y, before, over.has_value()));
  if (!over) return;
  std::string end = i18n::Format(i18n::tr(i18n::N_("A játéknak vége. Összes vagyon: %s.")), {std::to_string(over->score)});
  if (over->rank > 0)
    end += " " + i18n::Format(i18n::tr(i18n::N_("Új rekord, %s. hely! Írd be a neved.")), {std::to_string(over->rank)});
  announcer_.announce(end);
  records_.gameOver(*over);
}

// What a player sees change when a field turns: what it holds, and what that did to the
// treasure's worth or the fortune.
std::string Session::Revealed(int x, int y, const zaf::Totals& before, bool over) const {
  const zaf::Totals& now = game_.totals();
  const std::string score = std::to_string(now.Score);
  const std::uint8_t code = game_.board().code(x, y);
  if (code == zaf::Tile::Treasure) {
    const std::string paid = "+" + std::to_string(now.TreasureSum - before.TreasureSum);
    // BagCount takes in the bag hidden next, hence the added one: with 10 bags a game and BagCount
    // at 4 after a find, 10 + 1 - 4 = 7 are left. At the end nothing more is hidden, so 0 is given
    // directly.
    const int left = over ? 0 : zaf::kTreasuresPerGame + 1 - now.BagCount;
    return i18n::Format(i18n::tr(i18n::N_("Pénzeszsák! %s. Összes vagyon: %s. Még %s zsák van hátra.")),
                        {paid, score, std::to_string(left)});
  }
  // The 200 here and the 150 below are written into the translated texts, not taken from the
  // counters, so a change of either amount in the rules needs these texts changed too.
  if (code == zaf::Tile::Money)
    return i18n::Format(i18n::tr(i18n::N_("Elhagyott pénz: +200. Összes vagyon: %s.")), {score});
  if (code == zaf::Tile::Bone)
    return i18n::Format(i18n::tr(i18n::N_("Csontváz: −150. Összes vagyon: %s.")), {score});
  return i18n::Format(i18n::tr(i18n::N_("%s. Aktuális kincs: %s.")),
                      {FieldContent(code), std::to_string(now.TreasureValue)});
}

void Session::tick() { game_.tick(); }

void Session::reloadTable() { store_.load(table_, view_); }

void Session::importTable(std::span<const unsigned char> bytes) { store_.importTable(bytes, table_, view_); }

}  // namespace zaf::ui
