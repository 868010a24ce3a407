// The application's error box, and the guard that keeps every failure inside its handler.
#pragma once

#include <QString>
#include <exception>
#include <utility>

namespace zaf::ui {

// The text the box shows: the message, with "." added when its last character sorts
// after ".".
QString ErrorText(const QString& message);

// Caption "Zafirella", the error icon, one OK button; modal until the player closes it.
void ShowError(const QString& message) noexcept;

// Runs a handler; whatever it throws is reported and the program goes on. Exceptions must
// never unwind through Qt's event loop.
template <class F>
void Guarded(F&& handler) noexcept {
  try {
    std::forward<F>(handler)();
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowError(QStringLiteral("Unknown error"));
  }
}

}  // namespace zaf::ui
