// What Qt's accessibility finds in the drawn windows: nothing followed until a reader reads,
// the board as a table of cells a reader reveals and moves the cursor over, the board going
// under the help and coming back, and the name box as the real edit control held to the name
// rule. Qt's offscreen platform has no bridge, so the events are the AT-SPI test's.
#include <QAccessible>
#include <QTest>

#include "QtWindowTest.h"

namespace zaf::ui::qt::test {
namespace {

class AccessTest : public QtWindowTest {
 protected:
  static QAccessibleInterface* Child(QAccessibleInterface* parent, QAccessible::Role role, const QString& name = {}) {
    for (int i = 0; i < parent->childCount(); ++i)
      if (QAccessibleInterface* c = parent->child(i); c->role() == role && (name.isEmpty() || c->text(QAccessible::Name) == name))
        return c;
    return nullptr;
  }
  QAccessibleInterface* reader(FormWindow& w) { return QAccessible::queryAccessibleInterface(&w); }
  QAccessibleInterface* board() { return Child(reader(window()), QAccessible::Table); }
  std::pair<int, int> fieldHolding(std::uint8_t code) {
    const zaf::Board& b = program_->session().game().board();
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y)
        if (b.covered(x, y) && b.code(x, y) == code) return {x, y};
    return {0, 0};
  }
};

// Qt resolves a window for its own events whether anyone listens or not; only a reader's
// reading makes the window follow its form, so a game without one pays nothing.
TEST_F(AccessTest, NothingIsFollowedUntilAReaderReadsTheWindow) {
  start();
  newGame(7);
  QAccessibleInterface* main = reader(window());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->role(), QAccessible::Window);
  EXPECT_FALSE(form().followed());
  EXPECT_EQ(window().accessModel(), nullptr);
  EXPECT_EQ(main->text(QAccessible::Name), "Zafirella");
  EXPECT_TRUE(form().followed());
  EXPECT_NE(Child(main, QAccessible::Button, "Új játék"), nullptr);
}

// The board is a table of 23 x 22 cells named by place and content, at their places on the
// screen; the cursor's cell has the focus. A reader's press reveals a field: its name
// changes, the cursor and the focus go there, and what it did is the window's notification.
// A reader's focus on a field moves the cursor.
TEST_F(AccessTest, TheBoardIsATableOfCellsThatAReaderReveals) {
  start();
  newGame(7);
  QAccessibleInterface* table = board();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->text(QAccessible::Name), "A sziget");
  QAccessibleTableInterface* grid = table->tableInterface();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), zaf::kRows);
  EXPECT_EQ(grid->columnCount(), zaf::kColumns);
  QAccessibleInterface* cursor = grid->cellAt(11, 10);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->text(QAccessible::Name), "K12, fedett");
  EXPECT_EQ(cursor->role(), QAccessible::Cell);
  EXPECT_TRUE(cursor->state().focused);
  QAccessibleTableCellInterface* cell = cursor->tableCellInterface();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->rowIndex(), 11);
  EXPECT_EQ(cell->columnIndex(), 10);
  EXPECT_EQ(cursor->parent(), table);
  EXPECT_EQ(table->child(table->indexOfChild(cursor)), cursor);
  const QRect at(window().mapToGlobal(QPoint(FieldLeft(11), FieldTop(12))), QSize(32, 32));
  EXPECT_EQ(cursor->rect(), at);
  EXPECT_EQ(table->childAt(at.center().x(), at.center().y()), cursor);

  const auto [x, y] = fieldHolding(zaf::Tile::Money);
  QAccessibleInterface* money = grid->cellAt(y - 1, x - 1);
  const QString place = QString::fromStdString(FieldPlace(x, y));
  ASSERT_EQ(money->actionInterface()->actionNames(),
            QStringList({QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()}));
  money->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // The description the reader knows changes once the event in hand is done.
  EXPECT_TRUE(QTest::qWaitFor([&] { return money->text(QAccessible::Name) == place + ", elhagyott pénz, +200"; }));
  EXPECT_TRUE(money->state().focused);
  EXPECT_FALSE(cursor->state().focused);
  QAccessibleInterface* main = reader(window());
  QAccessibleInterface* news = main->child(main->childCount() - 1);
  EXPECT_EQ(news->role(), QAccessible::Notification);
  EXPECT_EQ(news->text(QAccessible::Name), "Elhagyott pénz: +200. Összes vagyon: 200.");
  EXPECT_EQ(main->indexOfChild(news), main->childCount() - 1);
  EXPECT_EQ(money->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::setFocusAction()});

  QAccessibleInterface* corner = grid->cellAt(0, 0);
  corner->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
  EXPECT_EQ(std::make_pair(form().state().cursorX, form().state().cursorY), std::make_pair(1, 1));
  EXPECT_TRUE(QTest::qWaitFor([&] { return corner->state().focused; }));
}

// F1 lays the help over the board: the board and the interfaces the reader had of it go, the
// help comes; a second F1 brings a board the reader reads again.
TEST_F(AccessTest, TheBoardGoesUnderTheHelpAndComesBack) {
  start();
  newGame(7);
  QAccessibleInterface* table = board();
  ASSERT_NE(table, nullptr);
  QAccessibleTableInterface* grid = table->tableInterface();
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->cellAt(0, 0), nullptr);  // a cell the reader has seen
  QTest::keyClick(&window(), Qt::Key_F1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return board() == nullptr; }));
  QAccessibleInterface* help = Child(reader(window()), QAccessible::Document, "Játékszabály");
  ASSERT_NE(help, nullptr);
  EXPECT_NE(Child(help, QAccessible::Heading, "Játékmenet"), nullptr);

  QTest::keyClick(&window(), Qt::Key_F1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return board() != nullptr; }));
  EXPECT_EQ(board()->tableInterface()->cellAt(11, 10)->text(QAccessible::Name), "K12, fedett");
  EXPECT_EQ(Child(reader(window()), QAccessible::Document), nullptr);
}

// The name window's box is the real edit control, named by its prompt. What a reader puts
// into it goes by the name rule, as typing does; OK is a button. Meanwhile the main window
// takes no action from the reader, as it takes no click.
TEST_F(AccessTest, TheNameBoxIsTheRealEditControlHeldToTheNameRule) {
  start();
  program_->name().show(100, {});
  FormWindow& w = window(program_->name());
  QAccessibleInterface* dialog = reader(w);
  EXPECT_EQ(dialog->role(), QAccessible::Dialog);
  EXPECT_EQ(dialog->text(QAccessible::Name), "Új rekord!");
  QAccessibleInterface* box = Child(dialog, QAccessible::EditableText);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->object(), w.edit());
  EXPECT_EQ(box->text(QAccessible::Name), "Írd be a neved, kincskereső!");
  EXPECT_EQ(dialog->indexOfChild(box), 1);
  EXPECT_EQ(box->parent(), dialog);

  box->editableTextInterface()->insertText(0, "Ödön");
  EXPECT_EQ(program_->name().name(), "Ödön");
  const struct {
    const char* what;
    int start, end;
    QString text;
  } refused[] = {{"a character Windows-1250 lacks", 4, 4, QStringLiteral("\u2603")},
                 {"a name too long", 0, 4, QString(21, QLatin1Char('x'))}};
  for (const auto& edit : refused) {
    SCOPED_TRACE(edit.what);
    box->editableTextInterface()->replaceText(edit.start, edit.end, edit.text);
    EXPECT_EQ(program_->name().name(), "Ödön");
    EXPECT_EQ(w.edit()->text(), QStringLiteral("Ödön"));
  }

  Child(reader(window()), QAccessible::Button, "Új játék")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_FALSE(fe_->qtTimer(TimerId::GameClock).isActive()) << "a game was dealt under the name window";

  Child(dialog, QAccessible::Button, "Rendben")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace zaf::ui::qt::test
