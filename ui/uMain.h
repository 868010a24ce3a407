// The main window TForm1: side panel, board and gain pop-up. Its handlers run the rules
// of zaf::Game and show what they change; the display and icon calls go to zaf::desktop.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <array>
#include <memory>

#include "Desktop.h"
#include "Form.h"
#include "Game.h"
#include "Hiscore.h"
#include "Random.h"
#include "Sound.h"

namespace zaf::ui {

extern const FormDesc Form1Desc;

class TForm1;

// One field of the board: a 64 x 64 control whose 32 x 32 picture sits in its top-left
// corner. Later fields lie above earlier ones, so each point of the board belongs to the
// field whose square holds it; the strips right of column 22 and below row 23 belong to
// the fields beside them. A field takes every press that lands on it, armed or not, so a
// click on a field that was already played is lost rather than passed on.
class FieldView : public QGraphicsItem {
 public:
  FieldView(TForm1& form, int x, int y);
  QRectF boundingRect() const override { return {0, 0, 64, 64}; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

  const QString& name() const { return name_; }
  int picture() const { return picture_; }
  void setPicture(int index);
  bool armed() const { return armed_; }
  void setArmed(bool armed) { armed_ = armed; }

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  TForm1& form_;
  QString name_;
  int picture_ = zaf::Tile::Idle;
  bool armed_ = false;  // FieldClick is attached
};

class TForm1 final : public Form, public zaf::Screen, public zaf::HiscoreView {
 public:
  // display: the machine's display mode and desktop icons (tests pass one that refuses
  // everything). files: where HISCORE.DAT is read and written (tests make single steps
  // fail); it must outlive the window. FormCreate runs inside the constructor.
  explicit TForm1(std::unique_ptr<zaf::desktop::Display> display,
                  zaf::FileSystem& files = zaf::SystemFileSystem());
  ~TForm1() override;

  // Shows the window as FormCreate left it: filling the screen, or at its design size
  // when start-up stopped at the icon save.
  void showAtStart();

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormClose();
  void Button1Click();
  void Button2Click();
  void FieldClick(QGraphicsItem* sender);
  void Timer1Timer();
  void Timer2Timer();
  void Image5Click();
  void Image6Click();
  void Panel1MouseMove();

  // zaf::Screen
  void setLabel(zaf::Label label, std::string_view utf8) override;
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

  // zaf::HiscoreView
  void firstRun() override;
  void showTable(const zaf::THiscoreTable& table) override;

  zaf::Game& game() { return game_; }
  zaf::Random& random() { return random_; }
  Cues& cues() { return cues_; }
  FieldView* field(int x, int y) const { return FieldImage[std::size_t(zaf::FieldIndex(x, y))]; }
  // Picture index of ImageList1 at the current scale.
  const QPixmap& tilePixmap(int index);

  QTimer Timer1;  // the game clock
  QTimer Timer2;  // hides the gain pop-up

  // The display mode found at start-up; 0 when start-up stopped at the icon save.
  std::uint16_t OrigWidth = 0;
  std::uint16_t OrigHeight = 0;
  std::uint16_t OrigRefresh = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void rescaled() override;

 private:
  void setBoardVisible(bool visible);

  std::unique_ptr<zaf::desktop::Display> display_;
  zaf::Random random_;
  zaf::Game game_;
  zaf::HiscoreStore store_;
  Cues cues_;
  std::array<FieldView*, zaf::kFields> FieldImage{};
  std::array<QPixmap, 35> tiles_;
  std::array<qreal, 35> tileScales_{};  // the scale each picture was rendered at
  bool fillsScreen_ = false;
  bool shown_ = false;
  bool painted_ = false;
};

extern TForm1* Form1;

}  // namespace zaf::ui
