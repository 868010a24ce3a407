// The end of a game with the high-score table: the record flow, a failed save, the first
// start, and a damaged file at start-up.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "WindowTest.h"

namespace zaf::ui::test {
namespace {

class RecordTest : public WindowTest {
 protected:
  // Ranks 1 and 2 cannot be beaten (the rules pay at most 29000), ranks 3 to 5 always are.
  void writeTableWithRoomAtRank3() {
    writeFile("HISCORE.DAT", TableBytes({{{"Elso", 30000}, {"Masodik", 29999}, {"Harmadik", 0},
                                          {"Negyedik", 0}, {"Otodik", 0}}}));
  }
  // Name and points of rank 1..5 as stored in HISCORE.DAT now.
  std::pair<std::string, int> stored(int rank) const {
    const std::string bytes = readFile("HISCORE.DAT");
    if (bytes.size() != 160) return {"<" + std::to_string(bytes.size()) + " bytes>", -1};
    zaf::THiscoreRec rec;
    std::memcpy(&rec, bytes.data() + 32 * (rank - 1), sizeof rec);
    return {zaf::DisplayName(rec), rec.Points};
  }
  // The modal windows the recording front end showed, as a list of their names.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const auto& line : fe_.log)
      if (line.rfind("show ", 0) == 0 || line.rfind("error ", 0) == 0) out.push_back(line);
    return out;
  }
};

TEST_F(RecordTest, ARecordAsksTheNameSavesTheTableAndThenShowsTheSummary) {
  writeTableWithRoomAtRank3();
  start();
  newGame(2024);
  click(form(), form().control(MainControl::Sound));  // sound off: the record cue plays all the same
  fe_.log.clear();
  fe_.cues.clear();
  playToEnd();
  const std::int32_t score = totals().Score;
  ASSERT_GT(score, 0);

  // The name window, with the score, the previous name (none) selected, and the cue.
  ASSERT_EQ(fe_.top(), &form2());
  EXPECT_EQ(fe_.cues, std::vector<std::string>{"rekord"});
  EXPECT_EQ(form2().control(NameControl::Score).text, std::to_string(score));
  EXPECT_EQ(form2().control(NameControl::Score).text, form().control(MainControl::Total).text);
  EXPECT_TRUE(fe_.allSelected(form2()));
  EXPECT_EQ(fe_.calls("focus"), std::vector<std::string>{"focus Form2"});
  EXPECT_EQ(stored(3), std::make_pair(std::string("Harmadik"), 0));  // nothing saved yet

  fe_.type(form2(), "Kincs");
  click(form2(), form2().control(NameControl::Ok));
  // Saved before the summary opened, and read back into the side panel.
  ASSERT_EQ(fe_.top(), &form3());
  EXPECT_EQ(shown(), (std::vector<std::string>{"show Form2", "show Form3"}));
  EXPECT_EQ(stored(3), std::make_pair(std::string("Kincs"), score));
  EXPECT_EQ(stored(4), std::make_pair(std::string("Harmadik"), 0));
  EXPECT_EQ(stored(5), std::make_pair(std::string("Negyedik"), 0));
  EXPECT_EQ(form().control(TableName(2)).text, "Kincs");
  EXPECT_EQ(form().control(TableScore(2)).text, std::to_string(score));
  click(form3(), form3().control(SummaryControl::Ok));
  EXPECT_EQ(fe_.top(), nullptr);

  // The next record of the run offers the same name, selected, and keeps it when the
  // player just confirms.
  newGame(77);
  playToEnd();
  ASSERT_EQ(fe_.top(), &form2());
  EXPECT_EQ(form2().name(), "Kincs");
  EXPECT_TRUE(fe_.allSelected(form2()));
  click(form2(), form2().control(NameControl::Ok));
  ASSERT_EQ(fe_.top(), &form3());
  EXPECT_EQ(form().control(TableName(2)).text, "Kincs");
}

// However the name window closes (its OK button, Enter, Escape), the record goes on with
// what the box holds; the summary closes by its button, Enter, Escape or Space.
TEST_F(RecordTest, KeysCloseTheSmallWindowsAsTheirButtonsDo) {
  struct Case {
    Key nameKey, summaryKey;
  };
  const Case cases[] = {{Key::Enter, Key::Enter}, {Key::Escape, Key::Escape}, {Key::Enter, Key::Space}};
  writeTableWithRoomAtRank3();
  start();
  int round = 0;
  for (const Case& c : cases) {
    newGame(2024 + std::uint64_t(round));
    playToEnd();
    ASSERT_EQ(fe_.top(), &form2());
    fe_.press(form2(), Key::Space);  // a space is a character of the name
    ASSERT_EQ(fe_.top(), &form2());
    const std::string typed = "Név" + std::to_string(++round);
    fe_.type(form2(), typed);
    fe_.press(form2(), c.nameKey);
    ASSERT_EQ(fe_.top(), &form3());
    const auto& table = program_->session().table();
    EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const auto& rec) { return zaf::DisplayName(rec) == typed; }))
        << typed;
    fe_.press(form3(), c.summaryKey);
    EXPECT_EQ(fe_.top(), nullptr);
  }
}

TEST_F(RecordTest, WithoutARecordTheSummaryFollowsTheEndCue) {
  writeFile("HISCORE.DAT", TableBytes({{{"A", 65535}, {"B", 65535}, {"C", 65535}, {"D", 65535}, {"E", 65535}}}));
  for (bool soundOn : {true, false}) {
    start();
    if (!soundOn) click(form(), form().control(MainControl::Sound));
    newGame(5);
    fe_.log.clear();
    fe_.cues.clear();
    playToEnd();
    EXPECT_EQ(fe_.top(), &form3());
    EXPECT_EQ(shown(), std::vector<std::string>{"show Form3"});
    if (soundOn) EXPECT_EQ(fe_.cues.back(), "vege");
    else EXPECT_EQ(fe_.cues, std::vector<std::string>{});
    // The summary shows the counters of the game that ended.
    EXPECT_EQ(form3().control(SummaryControl::Score).text, form().control(MainControl::Total).text);
    EXPECT_EQ(form3().control(SummaryControl::StepCount).text, std::to_string(totals().fieldsRevealed()) + "×");
  }
}

TEST_F(RecordTest, AFailedSaveIsReportedAndNoSummaryFollows) {
  writeTableWithRoomAtRank3();
  start();
  newGame(2024);
  // Something with the file's name that cannot be replaced by a file.
  std::filesystem::remove(dir_ / "HISCORE.DAT");
  std::filesystem::create_directory(dir_ / "HISCORE.DAT");
  playToEnd();
  fe_.type(form2(), "Kincs");
  click(form2(), form2().control(NameControl::Ok));
  EXPECT_EQ(shown(), (std::vector<std::string>{"show Form2", "error File access denied."}));
  EXPECT_EQ(fe_.top(), nullptr);
  // The table holds the record; the side panel still shows the table as it was.
  EXPECT_EQ(zaf::DisplayName(program_->session().table()[2]), "Kincs");
  EXPECT_EQ(form().control(TableName(2)).text, "Harmadik");
  // The board stays locked and the clock off.
  EXPECT_FALSE(form().state().field(1, 1).armed);
  EXPECT_FALSE(fe_.timerOn(TimerId::GameClock));
}

// The name box only ever holds what the file can hold: an edit that would leave anything
// else is refused, and the record is saved as the box shows it.
TEST_F(RecordTest, TheRecordIsSavedAsTheNameBoxShowsIt) {
  writeTableWithRoomAtRank3();
  start();
  newGame(2024);
  playToEnd();
  fe_.type(form2(), "Kincs");
  EXPECT_FALSE(form2().editChanged("Ωmega"));  // Greek is not in Windows-1250
  fe_.type(form2(), "Ω");
  EXPECT_EQ(form2().name(), "Kincs");
  click(form2(), form2().control(NameControl::Ok));
  EXPECT_TRUE(fe_.errors.empty());
  EXPECT_EQ(zaf::DisplayName(program_->session().table()[2]), "Kincs");
}

// Two copies of the game in one folder, each with the table it loaded at start-up: the
// second record's save keeps the first one's.
TEST_F(RecordTest, TwoCopiesInOneFolderKeepEachOthersRecords) {
  writeTableWithRoomAtRank3();
  start();
  FakeFrontEnd otherFrontEnd;
  zaf::Random otherRandom;
  Program other(otherFrontEnd, zaf::desktop::RefusingDisplay(), zaf::SystemFileSystem(), otherRandom);
  otherFrontEnd.program = &other;
  other.start();

  newGame(2024);
  playToEnd();
  fe_.type(form2(), "Elso peldany");
  click(form2(), form2().control(NameControl::Ok));
  const std::int32_t first = totals().Score;

  otherRandom.Seed(77);
  otherFrontEnd.click(other.main(), Centre(other.main().control(MainControl::NewGame)));
  for (int x = 1; x <= zaf::kColumns && otherFrontEnd.timerOn(TimerId::GameClock); ++x)
    for (int y = 1; y <= zaf::kRows && otherFrontEnd.timerOn(TimerId::GameClock); ++y)
      if (other.main().state().field(x, y).armed) otherFrontEnd.click(other.main(), FieldCentre(x, y));
  ASSERT_EQ(otherFrontEnd.top(), &other.name());
  otherFrontEnd.type(other.name(), "Masodik peldany");
  otherFrontEnd.click(other.name(), Centre(other.name().control(NameControl::Ok)));
  const std::int32_t second = other.session().game().totals().Score;

  std::vector<std::pair<std::string, int>> onDisk;
  for (int rank = 3; rank <= 5; ++rank) onDisk.push_back(stored(rank));
  EXPECT_TRUE(std::count(onDisk.begin(), onDisk.end(), std::make_pair(std::string("Elso peldany"), int(first))));
  EXPECT_TRUE(std::count(onDisk.begin(), onDisk.end(), std::make_pair(std::string("Masodik peldany"), int(second))));
  // The second copy's side panel shows the table as it is now, both records in it.
  bool shown = false;
  for (std::size_t i = 0; i < zaf::kHiscoreEntries; ++i) shown = shown || other.main().control(TableName(i)).text == "Elso peldany";
  EXPECT_TRUE(shown);
}

TEST_F(RecordTest, TheFirstStartCreatesTheFileAndOpensTheRules) {
  start();
  EXPECT_EQ(readFile("HISCORE.DAT").size(), 160u);
  EXPECT_TRUE(form().control(MainControl::Help).visible);
  EXPECT_FALSE(form().state().boardShown());
  EXPECT_FALSE(form().state().clockWasOn);
  EXPECT_EQ(form().control(TableScore(0)).text, "5000");
  EXPECT_EQ(form().control(TableScore(4)).text, "1000");
  EXPECT_EQ(form().control(TableName(0)).text, "Kalandor");
}

TEST_F(RecordTest, AShortFileIsReportedAndTheLabelsKeepTheirTexts) {
  writeFile("HISCORE.DAT", TableBytes({{{"Anna", 900}, {"Bea", 800}, {"Cili", 700}, {"Dora", 600}, {"Emma", 500}}})
                               .substr(0, 100));
  start();
  EXPECT_EQ(fe_.errors, std::vector<std::string>{"Read beyond end of file."});
  EXPECT_EQ(form().control(TableName(0)).text, "Kalandor");
  EXPECT_EQ(form().control(TableScore(0)).text, "3000");
  EXPECT_FALSE(form().control(MainControl::Help).visible);
}

// A name is passed on as the characters it holds, however much it looks like markup.
TEST_F(RecordTest, NamesFromTheFileReachTheLabelsAsTheyAre) {
  writeFile("HISCORE.DAT", TableBytes({{{"<b>Kincs</b>", 900}, {"<img src=x>", 800}, {"&amp;", 700},
                                        {"a&b", 600}, {"Emma", 500}}}));
  start();
  EXPECT_EQ(form().control(TableName(0)).text, "<b>Kincs</b>");
  EXPECT_EQ(form().control(TableName(1)).text, "<img src=x>");
  EXPECT_EQ(form().control(TableName(2)).text, "&amp;");
  EXPECT_EQ(form().control(TableName(3)).text, "a&b");
}

}  // namespace
}  // namespace zaf::ui::test
