// What each window means to a screen reader: the descriptions through a game, in Hungarian
// and in English, what changes are told, and what is said, as one seeded game's table.
#include <algorithm>

#include "Catalogue.h"
#include "WindowTest.h"

namespace zaf::ui::test {
namespace {

// A field's node id, and the field that holds a code on the board now.
int Cell(int x, int y) { return kFieldNode + zaf::FieldIndex(x, y); }

class AccessTest : public WindowTest {
 protected:
  void TearDown() override {
    i18n::Use(i18n::kSourceLanguage);
    WindowTest::TearDown();
  }
  std::pair<int, int> fieldHolding(std::uint8_t code) {
    const zaf::Board& board = program_->session().game().board();
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y)
        if (board.covered(x, y) && board.code(x, y) == code) return {x, y};
    return {0, 0};
  }
  std::pair<int, int> fieldWhere(bool (*holds)(std::uint8_t)) {
    const zaf::Board& board = program_->session().game().board();
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y)
        if (board.covered(x, y) && holds(board.code(x, y))) return {x, y};
    return {0, 0};
  }
  // The node's name, or "(none)".
  std::string name(const Form& form, int id) {
    const AccessNode described = form.describe();
    const AccessNode* node = described.find(id);
    return node ? node->name : "(none)";
  }
  static int Count(const AccessNode& node, Role role) {
    int n = node.role == role;
    for (const AccessNode& child : node.children) n += Count(child, role);
    return n;
  }
};

struct Language {
  const char* code;
  const char* treasure;     // the treasure's read-out at the start of a game
  const char* firstRow;     // the first row of the table
  const char* help;         // the help's first heading
  const char* covered;      // the cursor's field on a new board
  const char* money;        // a money field, revealed
  const char* moneySaid;
  const char* boneSaid;
  const char* newGameSaid;
};

const Language kLanguages[] = {
    {"hu", "Aktuális kincs: 1000", "1. Kalandor: 5000 pont", "Játékmenet", "K12, fedett", ", elhagyott pénz, +200",
     "Elhagyott pénz: +200. Összes vagyon: 200.", "Csontváz: −150. Összes vagyon: 50.",
     "Új játék: 25 pénzeszsák rejtőzik egymás után. Aktuális kincs: 1000."},
    {"en", "Current treasure: 1000", "1. Kalandor: 5000 points", "How to play", "K12, covered",
     ", money left behind, +200", "Money left behind: +200. Total fortune: 200.", "Skeleton: −150. Total fortune: 50.",
     "New game: 25 money bags are hidden one after another. Current treasure: 1000."},
};

// The main window through a first start (the help over the board), a new board and a reveal
// of each kind, in both languages: read-outs, table, buttons with their states, the board as
// a grid whose focus is the keyboard's cursor, and what each reveal says.
TEST_F(AccessTest, TheMainWindowIsDescribedInTheGamesLanguage) {
  for (const Language& l : kLanguages) {
    SCOPED_TRACE(l.code);
    ASSERT_TRUE(i18n::Use(l.code));
    std::filesystem::remove("HISCORE.DAT");
    start();
    AccessNode first = form().describe();
    EXPECT_EQ(first.role, Role::Window);
    EXPECT_EQ(name(form(), static_cast<int>(TableName(0))), l.firstRow);
    const AccessNode* help = first.find(static_cast<int>(MainControl::Help));
    ASSERT_NE(help, nullptr) << "a first start shows the help";
    ASSERT_GT(help->children.size(), 10u);
    EXPECT_TRUE(std::any_of(help->children.begin(), help->children.end(),
                            [&](const AccessNode& n) { return n.role == Role::Heading && n.name == l.help; }));
    for (const AccessNode& part : help->children) EXPECT_EQ(part.name.find('<'), std::string::npos) << part.name;
    EXPECT_TRUE(first.find(static_cast<int>(MainControl::HelpButton))->checked);
    EXPECT_TRUE(first.find(static_cast<int>(MainControl::Sound))->checked);
    EXPECT_EQ(first.find(kBoardNode), nullptr) << "the board lies under the help";

    fe_.press(form(), Key::F1);
    newGame(7);
    EXPECT_EQ(fe_.said.back(), l.newGameSaid);
    const AccessNode dealt = form().describe();
    EXPECT_EQ(name(form(), static_cast<int>(MainControl::TreasureValue)), l.treasure);
    const AccessNode* board = dealt.find(kBoardNode);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->rows, zaf::kRows);
    EXPECT_EQ(board->columns, zaf::kColumns);
    EXPECT_EQ(Count(*board, Role::Cell), zaf::kFields);
    const AccessNode* cursor = dealt.find(Cell(11, 12));
    EXPECT_EQ(cursor->name, l.covered);
    EXPECT_TRUE(cursor->focused);
    EXPECT_TRUE(cursor->activatable);
    EXPECT_EQ(cursor->row, 12);
    EXPECT_EQ(cursor->column, 11);
    int activatable = 0;
    for (const AccessNode& cell : board->children) activatable += cell.activatable;
    EXPECT_EQ(activatable, 506 - 130) << "the obstacles are revealed from the start";

    // A reveal through the reader: the field changes its name, and it is said.
    const auto [mx, my] = fieldHolding(zaf::Tile::Money);
    ASSERT_TRUE(form().activate(Cell(mx, my)));
    EXPECT_TRUE(name(form(), Cell(mx, my)).ends_with(l.money)) << name(form(), Cell(mx, my));
    EXPECT_EQ(fe_.said.back(), l.moneySaid);
    EXPECT_FALSE(form().describe().find(Cell(mx, my))->activatable);
    EXPECT_TRUE(form().describe().find(Cell(mx, my))->focused) << "the cursor went where the reader acted";
    const auto [bx, by] = fieldHolding(zaf::Tile::Bone);
    ASSERT_TRUE(form().activate(Cell(bx, by)));
    EXPECT_EQ(fe_.said.back(), l.boneSaid);
    program_.reset();
  }
}

// The name window's box is the keyboard's and holds what is typed; the summary reads its
// rows with their counts; OK is a button on both.
TEST_F(AccessTest, TheSmallWindowsAreDescribedAndTheirButtonsAct) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 30000}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}}}));
  start();
  newGame(2024);
  playToEnd();
  ASSERT_EQ(fe_.top(), &form2());
  EXPECT_TRUE(fe_.said.back().starts_with("A játéknak vége. Összes vagyon: ")) << fe_.said.back();
  EXPECT_TRUE(fe_.said.back().ends_with(" Új rekord, 2. hely! Írd be a neved.")) << fe_.said.back();
  EXPECT_FALSE(form().activate(static_cast<int>(MainControl::NewGame))) << "the main window waits for the name";
  fe_.type(form2(), "Ödön");
  const AccessNode name = form2().describe();
  EXPECT_EQ(name.name, "Új rekord!");
  const AccessNode* box = name.find(static_cast<int>(NameControl::NameBox));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->role, Role::EditBox);
  EXPECT_EQ(box->name, "Írd be a neved, kincskereső!");
  EXPECT_EQ(box->value, "Ödön");
  EXPECT_TRUE(box->focused);
  EXPECT_EQ(this->name(form2(), static_cast<int>(NameControl::Score)),
            "Pontszám: " + form2().control(NameControl::Score).text);
  ASSERT_TRUE(form2().activate(static_cast<int>(NameControl::Ok)));
  ASSERT_EQ(fe_.top(), &form3());
  const AccessNode summary = form3().describe();
  EXPECT_EQ(summary.name, "Játék vége");
  const zaf::Totals& t = totals();
  EXPECT_EQ(this->name(form3(), static_cast<int>(SummaryControl::TreasureSum)),
            "Megtalált pénzeszsákok: " + std::to_string(t.BagCount) + "×, +" + std::to_string(t.TreasureSum));
  EXPECT_EQ(this->name(form3(), static_cast<int>(SummaryControl::Score)), "Összesen: " + std::to_string(t.Score));
  EXPECT_TRUE(summary.find(static_cast<int>(SummaryControl::Ok))->focused);
  EXPECT_FALSE(form3().activate(static_cast<int>(SummaryControl::Score)));
  ASSERT_TRUE(form3().activate(static_cast<int>(SummaryControl::Ok)));
  EXPECT_EQ(fe_.top(), nullptr);
}

// The buttons act through the reader as through a click.
TEST_F(AccessTest, TheButtonsActAsTheirClicks) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}}}));
  start();
  ASSERT_TRUE(form().activate(static_cast<int>(MainControl::Sound)));
  EXPECT_FALSE(form().state().soundOn);
  ASSERT_TRUE(form().activate(static_cast<int>(MainControl::HelpButton)));
  EXPECT_TRUE(form().control(MainControl::Help).visible);
  EXPECT_FALSE(form().activate(Cell(1, 1))) << "no field takes a reveal under the help";
  ASSERT_TRUE(form().activate(static_cast<int>(MainControl::HelpButton)));
  random_.Seed(3);
  ASSERT_TRUE(form().activate(static_cast<int>(MainControl::NewGame)));
  EXPECT_TRUE(fe_.timerOn(TimerId::GameClock));
  EXPECT_FALSE(form().activate(static_cast<int>(MainControl::TreasureValue)));
  ASSERT_TRUE(form().activate(static_cast<int>(MainControl::Exit)));
  EXPECT_EQ(fe_.quits, 1);
}

// Once followed, a window tells what changed once the event in hand is done: the fields
// and read-outs a reveal changed, and the focus where the cursor went. The clock's second
// changes the treasure's read-out only, which is told and not said.
TEST_F(AccessTest, AFollowedWindowTellsWhatChanged) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}}}));
  start();
  newGame(11);
  form().followAccessibility();
  fe_.accessChanges.clear();
  fe_.press(form(), Key::Right);
  ASSERT_FALSE(fe_.accessChanges.empty());
  EXPECT_EQ(fe_.accessChanges.back().focus, Cell(12, 12));
  const auto [x, y] = fieldWhere(&zaf::IsFarHint);
  fe_.accessChanges.clear();
  ASSERT_TRUE(form().activate(Cell(x, y)));
  std::vector<int> changed;
  for (const AccessChanges& c : fe_.accessChanges) changed.insert(changed.end(), c.changed.begin(), c.changed.end());
  EXPECT_NE(std::find(changed.begin(), changed.end(), Cell(x, y)), changed.end());
  EXPECT_NE(std::find(changed.begin(), changed.end(), static_cast<int>(MainControl::TreasureValue)), changed.end());
  const std::size_t said = fe_.said.size();
  fe_.accessChanges.clear();
  fe_.tick(TimerId::GameClock);
  ASSERT_EQ(fe_.accessChanges.size(), 1u);
  EXPECT_EQ(fe_.accessChanges[0].changed, std::vector<int>{static_cast<int>(MainControl::TreasureValue)});
  EXPECT_EQ(fe_.said.size(), said);
  fe_.press(form(), Key::F1);
  EXPECT_TRUE(fe_.accessChanges.back().structure) << "the board goes, the help comes";
}

// What a reader hears of one seeded game: the deal, then the first moves by the keyboard,
// each the field's content and what it did.
TEST_F(AccessTest, OneSeededGameIsSaidMoveByMove) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}}}));
  start();
  newGame(2024);
  using enum Key;
  const std::vector<std::pair<std::vector<Key>, const char*>> moves = {
      {{}, "Új játék: 25 pénzeszsák rejtőzik egymás után. Aktuális kincs: 1000."},
      {{Space}, "piros nyíl északkelet felé, messze: háromnál több mezőre. Aktuális kincs: 950."},
      {{Up, Space}, "Csontváz: −150. Összes vagyon: -150."},
      {{Up, Up, Space}, "zöld nyíl északkelet felé, közel: legfeljebb három mezőre. Aktuális kincs: 900."},
      {{Up, Space}, "zöld nyíl északkelet felé, közel: legfeljebb három mezőre. Aktuális kincs: 850."},
      {{Right, Up, Space}, "Pénzeszsák! +850. Összes vagyon: 700. Még 24 zsák van hátra."},
      {{Right, Space}, "piros nyíl délkelet felé, messze: háromnál több mezőre. Aktuális kincs: 950."},
      {{Right, Space}, "piros nyíl dél felé, messze: háromnál több mezőre. Aktuális kincs: 900."},
      {{Down, Down, Space}, "zöld nyíl dél felé, közel: legfeljebb három mezőre. Aktuális kincs: 850."},
      {{Down, Down, Space}, "zöld nyíl dél felé, közel: legfeljebb három mezőre. Aktuális kincs: 800."},
      {{Down, Space}, "Pénzeszsák! +800. Összes vagyon: 1500. Még 23 zsák van hátra."},
  };
  for (const auto& [keys, expected] : moves) {
    const std::size_t heard = fe_.said.size();
    for (Key k : keys) fe_.press(form(), k);
    ASSERT_EQ(fe_.said.size(), heard + (keys.empty() ? 0 : 1)) << "one thing said a move";
    EXPECT_EQ(fe_.said.back(), expected);
  }
  // An open field takes its key and changes nothing: nothing is said.
  const std::size_t heard = fe_.said.size();
  fe_.press(form(), Key::Space);
  EXPECT_EQ(fe_.said.size(), heard);
}

}  // namespace
}  // namespace zaf::ui::test
