// The windows of one run in a scratch folder, and the ways a test acts on them.
#pragma once

#include <QDir>
#include <QPointF>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "Desktop.h"
#include "HiscoreRec.h"
#include "uEnd.h"
#include "uHisco.h"
#include "uMain.h"

namespace zaf::ui::test {

// A table entry for a HISCORE.DAT that a test lays out: name (ASCII) and points.
struct Entry {
  const char* name;
  std::uint16_t points;
};
// The 160 bytes of a table made of these entries.
QByteArray TableBytes(const std::array<Entry, 5>& entries);

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the three windows as the program does and shows the main window at size.
  void start(QSize size = {1024, 768});
  // The same with the machine's display and icons played by display, shown as the program
  // shows it.
  void startWith(std::unique_ptr<zaf::desktop::Display> display);
  void writeFile(const QString& name, const QByteArray& bytes);
  QByteArray readFile(const QString& name) const;

  TForm1& form() { return *Form1; }
  zaf::Game& game() { return Form1->game(); }
  // A new game with a known board.
  void newGame(std::uint64_t seed);
  // A left click at a point of the 1024 x 768 form.
  void clickScene(QPointF p);
  void clickField(int x, int y);
  // Clicks every field, column by column, until the game has ended.
  void playToEnd();

  // While a test runs a modal window, watch() answers it: every 5 ms it hands the
  // visible modal window (name window, summary window or error box) to answer().
  void watch(std::function<void(QWidget*)> answer);
  void stopWatching();

  QTemporaryDir dir_;
  QString oldDir_;
  QTimer watcher_;
};

// Types text into w one character at a time, as keys that carry it (any character, not
// only those of a keyboard layout).
void TypeText(QWidget* w, const QString& text);

// The text of the error box, and it closed; empty when w is no error box.
QString AnswerErrorBox(QWidget* w);

}  // namespace zaf::ui::test
