// The end of a game with the high-score table: the record flow, a failed save, a damaged
// file at start-up, and names from the file shown as they are.
#include <QDir>
#include <cstring>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "UiFixture.h"

namespace zaf::ui::test {
namespace {

class HiscoreFlowTest : public UiTest {
 protected:
  // Ranks 1 and 2 cannot be beaten (the rules pay at most 29000), ranks 3 to 5 always are.
  void writeTableWithRoomAtRank3() {
    writeFile("HISCORE.DAT", TableBytes({{{"Elso", 30000}, {"Masodik", 29999}, {"Harmadik", 0},
                                          {"Negyedik", 0}, {"Otodik", 0}}}));
  }
  // Name and points of rank 1..5 as stored in HISCORE.DAT now.
  std::pair<std::string, int> stored(int rank) const {
    const QByteArray bytes = readFile("HISCORE.DAT");
    if (bytes.size() != 160) return {"<" + std::to_string(bytes.size()) + " bytes>", -1};
    zaf::THiscoreRec rec;
    std::memcpy(&rec, bytes.constData() + 32 * (rank - 1), sizeof rec);
    return {zaf::DisplayName(rec), rec.Points};
  }
  void clickOk(Form* window, QPointF okCentre) {
    QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, window->mapFromScene(okCentre));
  }
};

TEST_F(HiscoreFlowTest, ARecordAsksTheNameSavesTheTableAndThenShowsTheSummary) {
  writeTableWithRoomAtRank3();
  start();
  std::vector<std::string> events;
  QString offered, selected, scoreShown;
  std::pair<std::string, int> storedAtSummary;
  watch([&](QWidget* w) {
    if (w == Form2) {
      events.push_back("name");
      QLineEdit* edit = Form2->edit("Edit1");
      offered = edit->text();
      selected = edit->selectedText();
      scoreShown = Form2->label("Label1")->text();
      if (events.size() == 1) TypeText(edit, "Kincs");  // replaces the selection
      clickOk(Form2, {200, 248});
    } else if (w == Form3) {
      events.push_back("summary");
      storedAtSummary = stored(3);
      clickOk(Form3, {352, 248});
    }
  });

  newGame(2024);
  clickScene({166, 710});  // sound off: the record cue plays all the same
  playToEnd();
  const int score = game().Score;
  ASSERT_GT(score, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"name", "summary"}));
  EXPECT_EQ(offered, "");
  EXPECT_EQ(scoreShown, QString::number(score));
  EXPECT_EQ(scoreShown, form().label("lblOssz")->text());
  EXPECT_EQ(form().cues().last(), "rekord");
  // Saved before the summary opened, and read back into the side panel.
  EXPECT_EQ(storedAtSummary, std::make_pair(std::string("Kincs"), score));
  EXPECT_EQ(stored(4), std::make_pair(std::string("Harmadik"), 0));
  EXPECT_EQ(stored(5), std::make_pair(std::string("Negyedik"), 0));
  EXPECT_EQ(form().label("name3")->text(), "Kincs");
  EXPECT_EQ(form().label("score3")->text(), QString::number(score));

  // The next record of the run offers the same name, selected, and keeps it when the
  // player just confirms.
  events.clear();
  newGame(77);
  playToEnd();
  EXPECT_EQ(events, (std::vector<std::string>{"name", "summary"}));
  EXPECT_EQ(offered, "Kincs");
  EXPECT_EQ(selected, "Kincs");
  EXPECT_EQ(form().label("name3")->text(), "Kincs");
}

TEST_F(HiscoreFlowTest, AFailedSaveIsReportedAndNoSummaryFollows) {
  writeTableWithRoomAtRank3();
  start();
  std::vector<std::string> events;
  watch([&](QWidget* w) {
    if (w == Form2) {
      events.push_back("name");
      TypeText(Form2->edit("Edit1"), "Kincs");
      clickOk(Form2, {200, 248});
    } else if (w == Form3) {
      events.push_back("summary");
      clickOk(Form3, {352, 248});
    } else if (const QString text = AnswerErrorBox(w); !text.isEmpty()) {
      events.push_back("error");
    }
  });
  newGame(2024);
  // Something with the file's name that cannot be replaced by a file.
  ASSERT_TRUE(QDir(dir_.path()).remove("HISCORE.DAT"));
  ASSERT_TRUE(QDir(dir_.path()).mkdir("HISCORE.DAT"));
  playToEnd();
  EXPECT_EQ(events, (std::vector<std::string>{"name", "error"}));
  // The table holds the record; the side panel still shows the table as it was.
  EXPECT_EQ(zaf::DisplayName(game().HiscoreTable[2]), "Kincs");
  EXPECT_EQ(form().label("name3")->text(), "Harmadik");
  // The board stays locked and the clock off.
  EXPECT_FALSE(form().field(1, 1)->armed());
  EXPECT_FALSE(form().Timer1.isActive());
}

TEST_F(HiscoreFlowTest, AShortFileIsReportedAndTheWindowStillAppears) {
  writeFile("HISCORE.DAT", TableBytes({{{"Anna", 900}, {"Bea", 800}, {"Cili", 700},
                                        {"Dora", 600}, {"Emma", 500}}})
                               .left(100));
  QString text;
  bool shownMeanwhile = false;
  watch([&](QWidget* w) {
    shownMeanwhile = Form1 && Form1->isVisible();
    text = AnswerErrorBox(w);
  });
  start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 3000));
  EXPECT_EQ(text, "Read beyond end of file.");
  EXPECT_TRUE(shownMeanwhile);
  EXPECT_TRUE(form().isVisible());
  // The labels keep their first texts, and no rules picture opens.
  EXPECT_EQ(form().label("name1")->text(), "Kalandor");
  EXPECT_EQ(form().label("score1")->text(), "3000");
  EXPECT_FALSE(form().control("Image4")->isVisible());
}

TEST_F(HiscoreFlowTest, TheFirstStartCreatesTheFileAndOpensTheRules) {
  start();
  EXPECT_EQ(readFile("HISCORE.DAT").size(), 160);
  EXPECT_TRUE(form().control("Image4")->isVisible());
  EXPECT_FALSE(form().field(1, 1)->isVisible());
  EXPECT_EQ(form().label("score1")->text(), "5000");
  EXPECT_EQ(form().label("score5")->text(), "1000");
}

// Where the text's ink ends, in form pixels.
int InkWidth(Label& label) {
  QImage image(400, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    label.paint(&p, nullptr, nullptr);
  }
  int right = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255))
        right = std::max(right, x + 1);
  return right;
}

// A name is shown as the characters it holds, however much it looks like markup.
TEST_F(HiscoreFlowTest, NamesFromTheFileShowAsPlainText) {
  writeFile("HISCORE.DAT", TableBytes({{{"<b>Kincs</b>", 900}, {"<img src=x>", 800},
                                        {"&amp;", 700}, {"a&b", 600}, {"Emma", 500}}}));
  start();
  Label& name1 = *form().label("name1");
  EXPECT_EQ(name1.text(), "<b>Kincs</b>");
  EXPECT_EQ(form().label("name2")->text(), "<img src=x>");
  EXPECT_EQ(form().label("name3")->text(), "&amp;");
  EXPECT_EQ(form().label("name4")->text(), "a&b");
  // What is drawn: the brackets and tags too.
  const int tagged = InkWidth(name1);
  name1.setText("Kincs");
  EXPECT_GT(tagged, InkWidth(name1) + 20);
  EXPECT_GT(InkWidth(*form().label("name2")), 40);
}

}  // namespace
}  // namespace zaf::ui::test
