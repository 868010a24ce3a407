// The three windows of one run on the recording front end, in a scratch folder that holds
// HISCORE.DAT, and the ways a test acts on them as the player.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Desktop.h"
#include "FakeFrontEnd.h"
#include "FileSystem.h"
#include "HiscoreRec.h"
#include "Program.h"

namespace zaf::ui::test {

// A table entry for a HISCORE.DAT that a test lays out: name (ASCII) and points.
struct Entry {
  const char* name;
  std::uint16_t points;
};
// The 160 bytes of a table made of these entries.
std::string TableBytes(const std::array<Entry, 5>& entries);

// The middle of a control, where a player clicks it.
Point Centre(const Control& c);
// A control by the name the design gives it, for tests that go through a window's labels.
const Control& Named(const Form& form, std::string_view name);
// The middle of field (x, y)'s square.
Point FieldCentre(int x, int y);

// Records what the windows ask of the machine, in order; it can fail the icon save or restore.
class RecordingDisplay final : public zaf::desktop::Display {
 public:
  RecordingDisplay(std::vector<std::string>& calls, bool failSave = false, bool failRestore = false)
      : calls_(calls), failSave_(failSave), failRestore_(failRestore) {}
  void SaveDesktopIcons() override {
    calls_.push_back("SaveDesktopIcons");
    if (failSave_) throw zaf::desktop::SystemError("System Error.  Code: 5.\nAccess is denied");
  }
  void RestoreDesktopIcons() override {
    calls_.push_back("RestoreDesktopIcons");
    if (failRestore_) throw zaf::desktop::SystemError("A call to an OS function failed");
  }
  zaf::desktop::Mode RecordMode() override {
    calls_.push_back("RecordMode");
    return {1920, 1080, 60};
  }
  zaf::desktop::ModeChange SetDisplayMode(std::uint32_t w, std::uint32_t h, std::uint32_t r) override {
    calls_.push_back("SetDisplayMode " + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(r));
    return zaf::desktop::ModeChange::Changed;
  }

 private:
  std::vector<std::string>& calls_;
  bool failSave_, failRestore_;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the three windows as the program does and shows the main one.
  void start(std::unique_ptr<zaf::desktop::Display> display = zaf::desktop::RefusingDisplay(),
             zaf::FileSystem& files = zaf::SystemFileSystem(), Options options = {});
  // Ends the run as the exit button does, and lets the windows go.
  void stop();

  void writeFile(const std::string& name, const std::string& bytes);
  std::string readFile(const std::string& name) const;
  // The names in the scratch folder, sorted, for messages that can be read; the lock file
  // that saves share where the table itself cannot be locked is left out.
  std::string filesInDir() const;

  MainWindow& form() { return program_->main(); }
  // The main window as the rules see it.
  zaf::Screen& screen() { return program_->main(); }
  NameWindow& form2() { return program_->name(); }
  SummaryWindow& form3() { return program_->summary(); }
  const zaf::Game& game() { return program_->session().game(); }
  const zaf::Totals& totals() { return program_->session().game().totals(); }

  // A new game with a known board, by the new-game button.
  void newGame(std::uint64_t seed);
  void click(Form& form, const Control& c) { fe_.click(form, Centre(c)); }
  void clickField(int x, int y) { fe_.click(form(), FieldCentre(x, y)); }
  // Clicks every field that takes a click, column by column, until the game has ended.
  void playToEnd();

  std::filesystem::path dir_;
  std::filesystem::path oldDir_;
  FakeFrontEnd fe_;
  zaf::Random random_;
  std::unique_ptr<Program> program_;
};

}  // namespace zaf::ui::test
