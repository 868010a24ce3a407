// A screen with no window: keeps what a window would show and, when asked, a log of every
// call in order. The headless player runs on it and the tests assert on its log.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Game.h"
#include "Screen.h"

namespace zaf {

class RecordingScreen : public Screen {
 public:
  explicit RecordingScreen(bool keepLog = true) : keepLog_(keepLog) {}

  void setLabel(Label label, std::string_view text) override;
  void setFieldPicture(int x, int y, int index) override;
  void armBoard() override;
  void disarmField(int x, int y) override;
  void disarmBoard() override;
  void hideRules() override;
  void setClock(bool on) override;
  void ShowPanel(int left, int top, std::string_view text) override;
  void playCue(std::string_view name) override;
  std::string showNameWindow() override;
  void showSummaryWindow() override;
  void Hiscore(bool save) override;

  // What the window would show.
  std::array<std::string, 4> labels;                // by Label
  std::array<int, kFields> pictures{};              // ImageList1 index per field
  std::array<bool, kFields> armed{};
  bool clockOn = false;
  bool rulesShown = false;
  int summaries = 0;
  int nameWindows = 0;

  // Calls in order, one line each, such as "cue kincs" or "label lblPlus +200".
  std::vector<std::string> log;

  // What the name window answers, and what a save does (it may throw).
  std::string typedName;
  std::function<void(bool save)> onHiscore;

  const std::string& label(Label l) const { return labels[static_cast<std::size_t>(l)]; }
  bool isArmed(int x, int y) const { return armed[static_cast<std::size_t>(FieldIndex(x, y))]; }
  int picture(int x, int y) const { return pictures[static_cast<std::size_t>(FieldIndex(x, y))]; }

 private:
  void note(std::string line) {
    if (keepLog_) log.push_back(std::move(line));
  }
  bool keepLog_;
};

const char* LabelName(Label label);

}  // namespace zaf
