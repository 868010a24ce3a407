// A window of the game on the screen with Qt: paints its form scaled to fit, centred, and
// passes the mouse and the keys on in form pixels.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "ArtNames.h"
#include "Form.h"

namespace zaf::ui::qt {

class FormWindow final : public QWidget {
 public:
  FormWindow(Form& form, QWidget* parent, Qt::WindowFlags flags);

  Form& form() const { return form_; }
  // Window pixels per form pixel; the form lies centred in the window.
  qreal scale() const { return scale_; }
  // Device pixels per form pixel: what pictures are rendered at.
  qreal deviceScale() const { return scale_ * devicePixelRatioF(); }
  QRect toWindow(const Rect& r) const;
  // The form point at the centre of the window pixel that holds pos.
  Point toForm(QPointF pos) const;
  // How the far hints are drawn.
  void setTileLook(zaf::art::TileLook look) { look_ = look; }
  // The form's edit box, nullptr when it has none.
  QLineEdit* edit() const { return edit_; }

  // Called once, as the window is first shown, before it is painted.
  std::function<void()> onFirstShow;
  // Called once, after the first frame.
  std::function<void()> onFirstPaint;
  // The system closes the window (or the program's close command does).
  std::function<void()> onClose;
  // F11: between a window and the full screen.
  std::function<void()> onToggleFullScreen;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyScale();
  static bool keyOf(int qtKey, Key& key);

  Form& form_;
  qreal scale_ = 1;
  QPointF offset_;
  QLineEdit* edit_ = nullptr;
  const Control* editControl_ = nullptr;
  zaf::art::TileLook look_ = zaf::art::TileLook::Catalogue;
  bool hand_ = false;
  bool shown_ = false;
  bool painted_ = false;
};

}  // namespace zaf::ui::qt
