// The application's error box.
#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace zaf::ui {

QString ErrorText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

void ShowError(const QString& message) noexcept {
  try {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zafirella"), ErrorText(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    // Messages may quote file names or other outside text: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
  } catch (...) {
    // Nothing is left to report with; the program goes on.
  }
}

}  // namespace zaf::ui
