// The three windows of one run, made in the program's order: the main window (its create
// handler switches the display), then the name and summary windows, hidden.
#pragma once

#include <memory>

#include "Desktop.h"
#include "FileSystem.h"
#include "FrontEnd.h"
#include "uEnd.h"
#include "uHisco.h"
#include "uMain.h"

namespace zaf::ui {

class Program {
 public:
  // display: the machine's display mode and icons; files: where HISCORE.DAT lives. The front
  // end and the files outlive the program.
  Program(FrontEnd& frontEnd, std::unique_ptr<zaf::desktop::Display> display, zaf::FileSystem& files,
          Options options = {})
      : display_(std::move(display)),
        Form1(frontEnd, Form2, Form3, *display_, files, options),
        Form2(frontEnd),
        Form3(frontEnd) {}

  // The system asks the program to end (a signal, the end of the session): it ends as the
  // exit button ends it. A name being typed goes in as when its window is closed, and the
  // summary that follows is closed too.
  void end() {
    Form2.close();
    Form3.close();
    Form1.Button1Click();
  }

 private:
  std::unique_ptr<zaf::desktop::Display> display_;

 public:
  TForm1 Form1;
  TForm2 Form2;
  TForm3 Form3;
};

}  // namespace zaf::ui
