// Loading and saving HISCORE.DAT: the only code that touches the file.
#pragma once

#include <functional>
#include <string>

#include "FileSystem.h"
#include "HiscoreError.h"
#include "HiscoreRec.h"

namespace zaf {

// What the window shows of a load; called in the order the load reaches those steps.
class HiscoreView {
 public:
  virtual ~HiscoreView() = default;
  // The file could not be opened, so this is a first run: open the rules picture.
  virtual void firstRun() = 0;
  // Set name1..name5, then score1..score5, from the table.
  virtual void showTable(const THiscoreTable& table) = 0;
};

class HiscoreStore {
 public:
  explicit HiscoreStore(std::string path = "HISCORE.DAT",
                        FileSystem& fs = SystemFileSystem(),
                        std::function<double()> now = LocalStamp);

  // save == false: load; a file that cannot be opened for reading and writing is created
  // with the five default entries and view.firstRun() is called.
  // save == true: write the table, then load it back.
  // Failures throw HiscoreError at the failing step; what was read or written before it
  // stays in table. A save goes to a temporary file that replaces HISCORE.DAT only once
  // it is complete, so a failed save leaves the previous file as it was.
  void Hiscore(THiscoreTable& table, bool save, HiscoreView& view);

  const std::string& path() const { return path_; }

 private:
  void load(THiscoreTable& table, HiscoreView& view);
  void create(THiscoreTable& table, HiscoreView& view);
  void save(const THiscoreTable& table);

  std::string path_;
  FileSystem& fs_;
  std::function<double()> now_;
};

}  // namespace zaf
