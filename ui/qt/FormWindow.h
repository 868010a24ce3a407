// A window of the game on the screen with Qt: the platform window of one form. Paints the
// form scaled to fit, centred, and passes the mouse and the keys on in form points and key
// names; hosts the form's edit box.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <memory>

#include "Fit.h"
#include "Form.h"

namespace zaf::ui::qt {

class FormAccess;

class FormWindow final : public QWidget, public Surface {
 public:
  // Attaches itself to form, for as long as it lives.
  FormWindow(Form& form, QWidget* parent, Qt::WindowFlags flags);
  ~FormWindow() override;

  Form& form() const { return form_; }
  // Where the form lies in the window.
  const Fit& fit() const { return fit_; }
  // The form's edit box, nullptr when it has none.
  QLineEdit* edit() const { return edit_; }
  // The window as a reader knows it, made when a reader first reads the window; until then
  // the form is not followed and nothing is described.
  FormAccess& access();
  FormAccess* accessModel() const { return access_.get(); }

  // Surface
  void invalidate(const Rect& area) override;
  void showModal(const PixelRect& client) override;
  void hideModal() override;
  void showEdit(const NameBox& box) override;
  void tellRefusal(const std::string& text) override;
  void accessChanged(const AccessChanges& changes) override;
  void announce(const std::string& text) override;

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
  bool editKey(QKeyEvent* event);
  NameBox box() const;
  void setBox(const NameBox& box);

  Form& form_;
  Fit fit_;
  QLineEdit* edit_ = nullptr;
  std::unique_ptr<FormAccess> access_;
  bool hand_ = false;
  bool painted_ = false;
};

}  // namespace zaf::ui::qt
