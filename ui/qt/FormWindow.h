// A window of the game on the screen with Qt: paints its form scaled to fit, centred, and
// passes the mouse and the keys on in form points and key names.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "ArtNames.h"
#include "Fit.h"
#include "Form.h"

namespace zaf::ui::qt {

class FormWindow final : public QWidget {
 public:
  FormWindow(Form& form, QWidget* parent, Qt::WindowFlags flags);

  Form& form() const { return form_; }
  // Where the form lies in the window.
  const Fit& fit() const { return fit_; }
  // How the far hints are drawn.
  void setTileLook(zaf::art::TileLook look) { look_ = look; }
  // The form's edit box, nullptr when it has none.
  QLineEdit* edit() const { return edit_; }
  // Repaints what a change of a form rectangle touches.
  void invalidate(const Rect& area);

  // Called once, after the first frame.
  std::function<void()> onFirstPaint;
  // The system closes the window (or the program's close command does).
  std::function<void()> onClose;
  // A key the game knows went down (repeat: held) or up.
  std::function<void(Key key, bool down, bool repeat)> onKey;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyFit();
  Point toForm(QPointF pos) const { return fit_.toForm(pos.x(), pos.y()); }
  bool key(QKeyEvent* event, bool down);

  Form& form_;
  Fit fit_;
  QLineEdit* edit_ = nullptr;
  const Control* editControl_ = nullptr;
  zaf::art::TileLook look_ = zaf::art::TileLook::Catalogue;
  bool hand_ = false;
  bool painted_ = false;
};

}  // namespace zaf::ui::qt
