// The game and the high scores of one run.
#include "Session.h"

#include <chrono>

namespace zaf::ui {

Session::Session(zaf::Screen& screen, zaf::HiscoreView& tableView, NameWindow& nameWindow,
                 SummaryWindow& summaryWindow, zaf::FileSystem& files, zaf::Random& random)
    : view_(tableView),
      random_(random),
      store_("HISCORE.DAT", files),
      game_(screen, random_, table_),
      records_(nameWindow, summaryWindow, table_, store_, tableView, game_) {}

void Session::open() {
  random_.Seed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  store_.load(table_, view_);
}

void Session::newGame() { game_.newGame(); }

void Session::reveal(int x, int y) {
  if (const auto over = game_.reveal(x, y)) records_.gameOver(*over);
}

void Session::tick() { game_.tick(); }

void Session::reloadTable() { store_.load(table_, view_); }

void Session::importTable(std::span<const unsigned char> bytes) { store_.importTable(bytes, table_, view_); }

}  // namespace zaf::ui
