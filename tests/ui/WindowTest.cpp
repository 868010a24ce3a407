// The shared set-up of the window tests.
#include "WindowTest.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace zaf::ui::test {

// Runs the program's windows on the front end fe_, in a scratch folder made current for each test.
// start() builds a Program over fe_ and random_, and the helpers then click controls of its forms
// and read the outcome back from form().state(). The folder outlives stop(), so a second start()
// finds the files the first run left.
std::string TableBytes(const std::array<Entry, 5>& entries) {
  std::string bytes;
  for (int i = 0; i < 5; ++i) {
    zaf::THiscoreRec rec = zaf::DefaultEntry(i + 1, 45000.5);
    const std::string name = entries[std::size_t(i)].name;
    rec.Name[0] = std::uint8_t(name.size());
    // Bytes past the name stay as DefaultEntry set them. The name must fit the field, as its own
    // length alone bounds the copy.
    std::copy(name.begin(), name.end(), rec.Name + 1);
    rec.Points = entries[std::size_t(i)].points;
    bytes.append(reinterpret_cast<const char*>(&rec), sizeof rec);
  }
  return bytes;
}

Point Centre(const Control& c) {
  // Dividing by 2.0 keeps the half of an odd size: left 10 and width 25 give 22.5.
  return {c.rect.left + c.rect.width / 2.0, c.rect.top + c.rect.height / 2.0};
}

const Control& Named(const Form& form, std::string_view name) {
  for (const Control& c : form.controls())
    if (name == c.desc->name) return c;
  throw std::logic_error(std::string(form.desc().name) + " has no control " + std::string(name));
}

Point FieldCentre(int x, int y) { return {FieldLeft(x) + 16.0, FieldTop(y) + 16.0}; }

void WindowTest::SetUp() {
  std::random_device rd;
  // The random number keeps test processes running side by side out of each other's folders.
  dir_ = std::filesystem::temp_directory_path() / ("zaf-windows-" + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
  oldDir_ = std::filesystem::current_path();
  // HISCORE.DAT lives in the current directory.
  std::filesystem::current_path(dir_);
}

void WindowTest::TearDown() {
  program_.reset();
  // Goes back first, because Windows won't remove a folder that is still current.
  std::filesystem::current_path(oldDir_);
  std::filesystem::remove_all(dir_);
}

void WindowTest::start(std::unique_ptr<zaf::desktop::Display> display, zaf::FileSystem& files, Options options) {
  // The old program goes before fe_ is reset, as it was built on fe_.
  program_.reset();
  fe_.reset();
  program_ = std::make_unique<Program>(fe_, std::move(display), files, random_, options);
  // Set before start(), so fe_ already knows its program when the first window comes up.
  fe_.program = program_.get();
  program_->start();
}

void WindowTest::stop() {
  click(form(), form().control(MainControl::Exit));
  program_.reset();
}

void WindowTest::writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string WindowTest::readFile(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary | std::ios::ate);
  // A missing file reads the same as an empty one.
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  return bytes;
}

std::string WindowTest::filesInDir() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    // Where the table cannot be locked itself (Windows), saves share a lock file beside it
    // that stays: not something a failed save left behind.
    if (entry.path().filename() == "HISCORE.DAT.lock") continue;
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting gives tests a fixed string, so b and a come out as "a
  // b".
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

void WindowTest::newGame(std::uint64_t seed) {
  random_.Seed(seed);
  click(form(), form().control(MainControl::NewGame));
}

void WindowTest::playToEnd() {
  for (int x = 1; x <= zaf::kColumns; ++x)
    for (int y = 1; y <= zaf::kRows; ++y) {
      if (!form().state().field(x, y).armed) continue;
      clickField(x, y);
      // Checked after each click, as the game can end with fields still unvisited.
      if (!form().state().timerOn(TimerId::GameClock)) return;  // the end switches the clock off
    }
}

}  // namespace zaf::ui::test
