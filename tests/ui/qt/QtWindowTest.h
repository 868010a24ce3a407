// The three windows of one run on the Qt front end under Qt's offscreen platform, in a
// scratch folder that holds HISCORE.DAT.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "Desktop.h"
#include "Cues.h"
#include "Program.h"
#include "QtFrontEnd.h"
#include "QtTable.h"

namespace zaf::ui::qt::test {

class QtWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the windows as the program does; shows the main window at that size, or as its
  // create handler left it when size is empty.
  void start(QSize size = {1024, 768}, std::unique_ptr<zaf::desktop::Display> display = zaf::desktop::RefusingDisplay());
  void stop();
  void writeFile(const QString& name, const QByteArray& bytes);

  MainWindow& form() { return program_->main(); }
  FormWindow& window() { return fe_->mainWindow(); }
  FormWindow& window(const Form& form) { return *fe_->window(form); }
  void newGame(std::uint64_t seed);
  void clickForm(Point p) { ClickForm(window(), p); }

  // While a test waits, watch() answers what comes up modally: every 5 ms it hands the
  // active modal widget (an error box) or a visible small window to answer().
  void watch(std::function<void(QWidget*)> answer);
  void stopWatching();

  QTemporaryDir dir_;
  QString oldDir_;
  QTimer watcher_;
  std::unique_ptr<QtFrontEnd> fe_;
  const Cues* cues_ = nullptr;  // the cues the front end made, once it has made them
  zaf::Random random_;
  std::unique_ptr<Program> program_;
};

// Types text into w one character at a time, as keys that carry it (any character, not
// only those of a keyboard layout).
void TypeText(QWidget* w, const QString& text);

// The text of the error box, and it closed; empty when w is no error box.
QString AnswerErrorBox(QWidget* w);

}  // namespace zaf::ui::qt::test
