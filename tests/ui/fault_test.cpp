// HISCORE.DAT failing at single steps under the real windows: a failed save keeps the old
// file and stops before the summary; a failed start-up load still leaves a playable game.
#include <cstring>
#include <map>

#include "FaultyFiles.h"
#include "FileSystem.h"
#include "HiscoreError.h"
#include "WindowTest.h"

namespace zaf::ui::test {
namespace {

using Op = zaf::FileOp;
const char* OpName(Op op) { return zaf::FileOpName(op); }

class FaultTest : public WindowTest {
 protected:
  std::string tableBytes() { return {reinterpret_cast<const char*>(&program_->session().table()), 160}; }
  // Plays a game of that seed to its end and answers what the end opens: the name window
  // gets name typed, the summary is closed. Returns what was shown, in order.
  std::vector<std::string> playAndAnswer(std::uint64_t seed, const std::string& name) {
    const std::size_t from = fe_.log.size();
    newGame(seed);
    playToEnd();
    if (fe_.top() == &form2()) {
      fe_.type(form2(), name);  // replaces the selected previous name
      click(form2(), form2().control(NameControl::Ok));
    }
    if (fe_.top() == &form3()) click(form3(), form3().control(SummaryControl::Ok));
    std::vector<std::string> events;
    for (std::size_t i = from; i < fe_.log.size(); ++i) {
      const std::string& line = fe_.log[i];
      if (line == "show Form2") events.push_back("name");
      else if (line == "show Form3") events.push_back("summary");
      else if (line.rfind("error ", 0) == 0) events.push_back("error");
    }
    return events;
  }
  // A new game takes clicks: the first covered field becomes revealed.
  void expectPlayable() {
    click(form(), form().control(MainControl::NewGame));
    ASSERT_TRUE(fe_.timerOn(TimerId::GameClock));
    const zaf::Board& board = game().board();
    for (int x = 1; x <= zaf::kColumns; ++x)
      for (int y = 1; y <= zaf::kRows; ++y)
        if (form().state().field(x, y).armed && board.covered(x, y)) {
          const int free = totals().FreeCount;
          clickField(x, y);
          EXPECT_FALSE(board.covered(x, y));
          EXPECT_EQ(totals().FreeCount, free - 1);
          return;
        }
    ADD_FAILURE() << "no field takes a click";
  }

  zaf::FaultyFiles files_;
};

struct SaveFault {
  Op op;
  int nth;
  int code;
  bool shortCount;
  const char* shown;
};

const SaveFault kSaveFaults[] = {
    {Op::Write, 3, zaf::HiscoreError::kDiskFull, false, "Disk full."},  // no space left
    {Op::Write, 3, 0, true, "Disk full."},                               // the third entry comes up short
    {Op::CloseNew, 1, 5, false, "File access denied."},
    {Op::Replace, 1, 18, false, "I/O error 18."},                        // a rename across devices
};

TEST_F(FaultTest, AFailedSaveKeepsTheOldFileAndTheNextSaveWritesTheNewTable) {
  for (const SaveFault& f : kSaveFaults) {
    SCOPED_TRACE(std::string(OpName(f.op)) + " " + f.shown);
    const std::string old = TableBytes({{{"Elso", 30000}, {"Masodik", 29999}, {"Harmadik", 0},
                                         {"Negyedik", 0}, {"Otodik", 0}}});
    writeFile("HISCORE.DAT", old);
    start(zaf::desktop::RefusingDisplay(), files_);

    // Ranks 3 to 5 hold 0 points, so both games below end with a record.
    files_.arm(f.op, f.nth, f.code, f.shortCount);
    EXPECT_EQ(playAndAnswer(2024, "Kincs"), (std::vector<std::string>{"name", "error"}));
    EXPECT_EQ(fe_.errors.back(), f.shown);
    EXPECT_EQ(readFile("HISCORE.DAT"), old);
    EXPECT_EQ(filesInDir(), "HISCORE.DAT");  // no temporary file left
    EXPECT_EQ(zaf::DisplayName(program_->session().table()[2]), "Kincs");
    EXPECT_EQ(form().control(TableName(2)).text, "Harmadik");

    // The next record saves both: the one waiting in memory and its own.
    files_.disarm();
    EXPECT_EQ(playAndAnswer(77, "Masik"), (std::vector<std::string>{"name", "summary"}));
    EXPECT_EQ(readFile("HISCORE.DAT"), tableBytes());
    const std::string names = form().control(TableName(2)).text + "," + form().control(TableName(3)).text;
    EXPECT_TRUE(names == "Kincs,Masik" || names == "Masik,Kincs") << names;
    EXPECT_EQ(filesInDir(), "HISCORE.DAT");
  }
}

// Every code of the file layer's table, the mapped ones and one that is not.
const int kLoadCodes[] = {2, 3, 4, 5, 100, 101, 32};

struct LoadStep {
  bool fileThere;  // read path; else the first run creates the file
  Op op;
  int nth;
  const char* score1;  // what the side panel shows afterwards
  bool rules;          // the rules picture opened
};

// A failure before the table is shown leaves the labels as designed; the creation shows the
// defaults and opens the rules before its file is put in place.
const LoadStep kLoadSteps[] = {
    {false, Op::CreateTemp, 1, "3000", false},
    {false, Op::Write, 1, "3000", false},
    {false, Op::Write, 2, "3000", false},
    {false, Op::Write, 3, "3000", false},
    {false, Op::Write, 4, "3000", false},
    {false, Op::Write, 5, "3000", false},
    {false, Op::Sync, 1, "5000", true},
    {false, Op::CloseNew, 1, "5000", true},
    {false, Op::Replace, 1, "5000", true},
    {true, Op::Read, 1, "3000", false},
    {true, Op::Read, 2, "3000", false},
    {true, Op::Read, 3, "3000", false},
    {true, Op::Read, 4, "3000", false},
    {true, Op::Read, 5, "3000", false},
    {true, Op::CloseRead, 1, "900", false},
};

TEST_F(FaultTest, AFailedStartUpLoadIsReportedAndTheGameGoesOn) {
  const std::string file = TableBytes({{{"Anna", 900}, {"Bea", 800}, {"Cili", 700}, {"Dora", 600}, {"Emma", 500}}});
  for (const LoadStep& s : kLoadSteps) {
    for (int code : kLoadCodes) {
      const std::string expected = zaf::HiscoreError(code).what() + std::string(".");
      SCOPED_TRACE(std::string(OpName(s.op)) + " " + std::to_string(s.nth) + ": " + expected);
      std::filesystem::remove(dir_ / "HISCORE.DAT");
      if (s.fileThere) writeFile("HISCORE.DAT", file);
      // 100 and 101 come from reads and writes that come up short, as they do in use.
      const bool shortCount = (s.op == Op::Read && code == 100) || (s.op == Op::Write && code == 101);
      files_.arm(s.op, s.nth, code, shortCount);
      start(zaf::desktop::RefusingDisplay(), files_);
      files_.disarm();
      EXPECT_EQ(fe_.errors, std::vector<std::string>{expected});
      EXPECT_EQ(form().control(TableScore(0)).text, s.score1);
      EXPECT_EQ(form().control(MainControl::Help).visible, s.rules);
      // A read leaves the file as it was; a failed creation leaves nothing behind.
      EXPECT_EQ(readFile("HISCORE.DAT"), s.fileThere ? file : std::string());
      EXPECT_EQ(filesInDir(), s.fileThere ? "HISCORE.DAT" : "");
      expectPlayable();
    }
  }
}

}  // namespace
}  // namespace zaf::ui::test
