// The main window's handlers and the board view.
#include "uMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <chrono>

#include "Art.h"
#include "ErrorBox.h"
#include "uEnd.h"
#include "uHisco.h"

namespace zaf::ui {

TForm1* Form1 = nullptr;

// ---- FieldView ----

FieldView::FieldView(TForm1& form, int x, int y)
    : form_(form), name_(QStringLiteral("IMG%1X%2").arg(x).arg(y)) {
  setPos(zaf::FieldLeft(x), zaf::FieldTop(y));
  setAcceptedMouseButtons(Qt::LeftButton);
}

void FieldView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->drawPixmap(QPointF(0, 0), form_.tilePixmap(picture_));
}

void FieldView::setPicture(int index) {
  if (index == picture_) return;
  picture_ = index;
  update(0, 0, 32, 32);
}

void FieldView::mousePressEvent(QGraphicsSceneMouseEvent* event) { event->accept(); }

void FieldView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  if (armed_ && event->button() == Qt::LeftButton && form_.releasedOn(*this, event->pos()))
    Guarded([this] { form_.FieldClick(this); });
}

// ---- TForm1 ----

TForm1::TForm1(std::unique_ptr<zaf::desktop::Display> display, zaf::FileSystem& files)
    : Form(Form1Desc, nullptr, Qt::Window),
      display_(std::move(display)),
      game_(*this, random_),
      store_("HISCORE.DAT", files) {
  Form1 = this;
  Timer1.setInterval(1000);
  Timer2.setInterval(1500);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  bind({
      {"Button1Click", [this] { Button1Click(); }},
      {"Button2Click", [this] { Button2Click(); }},
      {"Image5Click", [this] { Image5Click(); }},
      {"Image6Click", [this] { Image6Click(); }},
      {"Panel1MouseMove", [this] { Panel1MouseMove(); }},
  });
  // The pop-up is a window of its own in the design: it lies above the board.
  control("Panel1")->setZValue(1);
  FormCreate();
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::FormCreate() {
  try {
    display_->SaveDesktopIcons();
  } catch (const std::exception& e) {
    // The rest of the set-up is skipped: the window keeps its design size and the
    // display mode is left alone.
    ShowError(QString::fromUtf8(e.what()));
    resize(1014, 674);
    return;
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  setWindowFlag(Qt::FramelessWindowHint);
  setGeometry(screen->geometry());
  fillsScreen_ = true;
  // A switch of the display mode changes the screen under us; the window follows it.
  connect(screen, &QScreen::geometryChanged, this, [this](const QRect& g) {
    if (fillsScreen_) setGeometry(g);
  });
  Guarded([this] {
    const zaf::desktop::Mode mode = display_->RecordMode();
    OrigWidth = mode.OrigWidth;
    OrigHeight = mode.OrigHeight;
    OrigRefresh = mode.OrigRefresh;
    display_->SetDisplayMode(1024, 768, 70);
  });
}

void TForm1::showAtStart() {
  if (!fillsScreen_) {
    const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
    move(desk.center() - rect().center());
    show();
    return;
  }
  // Without a window manager (as under Xvfb) nothing would size a full-screen window.
  setGeometry(QGuiApplication::primaryScreen()->geometry());
  showFullScreen();
  raise();
  activateWindow();
}

void TForm1::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // The window is being shown: let it appear before any error box of the first load.
  try {
    FormShow();
  } catch (const std::exception& e) {
    QTimer::singleShot(0, this, [message = QString::fromUtf8(e.what())] { ShowError(message); });
  } catch (...) {
    QTimer::singleShot(0, this, [] { ShowError(QStringLiteral("Unknown error")); });
  }
}

void TForm1::FormShow() {
  random_.Seed(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
  game_.SoundOn = 1;
  for (int x = 1; x <= zaf::kColumns; ++x) {
    for (int y = 1; y <= zaf::kRows; ++y) {
      game_.code(x, y) = 0;
      auto* view = new FieldView(*this, x, y);
      FieldImage[std::size_t(zaf::FieldIndex(x, y))] = view;
      adopt(view);
    }
  }
  Hiscore(false);
}

// What the first frame does not need waits until it is on the screen: the sounds (which
// open the audio device) and the program icon.
void TForm1::paintEvent(QPaintEvent* event) {
  Form::paintEvent(event);
  if (painted_) return;
  painted_ = true;
  QTimer::singleShot(0, this, [this] {
    Guarded([this] {
      QApplication::setWindowIcon(zaf::art::programIcon());
      cues_.load();
    });
  });
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TForm1::FormClose() {
  Guarded([this] { display_->SetDisplayMode(OrigWidth, OrigHeight, OrigRefresh); });
  // A failed icon restore is reported, and the program ends all the same: the player
  // asked to leave, and the display mode is already back.
  Guarded([this] { display_->RestoreDesktopIcons(); });
}

void TForm1::Button1Click() { close(); }

void TForm1::Button2Click() { Guarded([this] { game_.Button2Click(); }); }

void TForm1::FieldClick(QGraphicsItem* sender) {
  auto* view = dynamic_cast<FieldView*>(sender);
  if (!view) return;
  // "IMG" + column + "X" + row.
  const QString name = view->name().mid(3);
  const qsizetype cross = name.indexOf(u'X');
  const auto x = static_cast<std::uint8_t>(name.left(cross).toUInt());
  const auto y = static_cast<std::uint8_t>(name.mid(cross + 1).toUInt());
  game_.FieldClick(x, y);
}

void TForm1::Timer1Timer() { Guarded([this] { game_.Timer1Timer(); }); }

void TForm1::Timer2Timer() {
  control("Panel1")->hide();
  Timer2.stop();
}

void TForm1::Image5Click() {
  game_.SoundOn = game_.SoundOn ? 0 : 1;
  const int index = game_.SoundOn;
  picture("Image5")->setSource([index](qreal s) { return zaf::art::soundButton(index, s); });
}

void TForm1::Image6Click() {
  Control* rules = control("Image4");
  if (!rules->isVisible()) {
    rules->show();
    game_.ClockWasOn = Timer1.isActive() ? 1 : 0;
    setBoardVisible(false);
    Timer1.stop();
  } else {
    rules->hide();
    setBoardVisible(true);
    setClock(game_.ClockWasOn != 0);
  }
}

void TForm1::Panel1MouseMove() { control("Panel1")->hide(); }

void TForm1::setBoardVisible(bool visible) {
  for (FieldView* view : FieldImage)
    if (view) view->setVisible(visible);
}

void TForm1::rescaled() {
  for (FieldView* view : FieldImage)
    if (view) view->update();
}

// Each picture is rendered when first shown: the idle board needs only one of them.
const QPixmap& TForm1::tilePixmap(int index) {
  const auto i = std::size_t(index);
  if (const qreal s = deviceScale(); s != tileScales_[i]) {
    tileScales_[i] = s;
    tiles_[i] = zaf::art::tile(index, s);
  }
  return tiles_[i];
}

// ---- zaf::Screen ----

void TForm1::setLabel(zaf::Label which, std::string_view utf8) {
  const char* name = "";
  switch (which) {
    case zaf::Label::lblPont: name = "lblPont"; break;
    case zaf::Label::lblOssz: name = "lblOssz"; break;
    case zaf::Label::lblZsak: name = "lblZsak"; break;
    case zaf::Label::lblPlus: name = "lblPlus"; break;
  }
  label(name)->setText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

void TForm1::setFieldPicture(int x, int y, int index) { field(x, y)->setPicture(index); }

void TForm1::armBoard() {
  for (FieldView* view : FieldImage) {
    view->setArmed(true);
    view->setVisible(true);
  }
}

void TForm1::disarmField(int x, int y) { field(x, y)->setArmed(false); }

void TForm1::disarmBoard() {
  for (FieldView* view : FieldImage) view->setArmed(false);
}

void TForm1::hideRules() { control("Image4")->hide(); }

void TForm1::setClock(bool on) {
  Timer1.stop();
  if (on) Timer1.start();
}

void TForm1::ShowPanel(int left, int top, std::string_view text) {
  Timer2.stop();
  auto* panel = label("Panel1");
  panel->setPos(left + 18, top - 16);
  panel->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
  panel->show();
  Timer2.start();
}

void TForm1::playCue(std::string_view name) { cues_.play(name); }

std::string TForm1::showNameWindow() {
  Form2->ShowModal();
  return Form2->edit("Edit1")->text().toStdString();
}

void TForm1::showSummaryWindow() { Form3->ShowModal(); }

void TForm1::Hiscore(bool save) { store_.Hiscore(game_.HiscoreTable, save, *this); }

// ---- zaf::HiscoreView ----

void TForm1::firstRun() { Image6Click(); }

void TForm1::showTable(const zaf::THiscoreTable& table) {
  for (int i = 0; i < zaf::kHiscoreEntries; ++i)
    label("name" + std::to_string(i + 1))
        ->setText(QString::fromStdString(zaf::DisplayName(table[std::size_t(i)])));
  for (int i = 0; i < zaf::kHiscoreEntries; ++i)
    label("score" + std::to_string(i + 1))->setText(QString::number(table[std::size_t(i)].Points));
}

}  // namespace zaf::ui
