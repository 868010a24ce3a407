// Loading and saving HISCORE.DAT: the only code that touches the file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"
#include "HiscoreError.h"
#include "HiscoreRec.h"
#include "SharedFile.h"

namespace zaf {

// What the window shows of a load; called in the order the load reaches those steps.
class HiscoreView {
 public:
  virtual ~HiscoreView() = default;
  // There was no file, so this is a first run: open the rules picture.
  virtual void firstRun() = 0;
  // Set name1..name5, then score1..score5, from the table.
  virtual void showTable(const THiscoreTable& table) = 0;
};

// Every save goes to the file that HISCORE.DAT finally names (through symbolic links),
// under a lock that other copies of the game take too. The new table is written to a
// temporary file beside it, which gets the old file's permissions, owner and group and
// then replaces it, so that a failed save leaves the previous file whole. Where that
// cannot be done (a folder that takes no new file, an owner that cannot be given, another
// process holding the file open on Windows) the 160 bytes are written over the file in
// place, which keeps every right the file had.
class HiscoreStore {
 public:
  explicit HiscoreStore(std::string path = "HISCORE.DAT",
                        FileSystem& fs = SystemFileSystem(),
                        std::function<double()> now = LocalStamp);

  // Reads the table into table and view. Only a missing file is a first run: it is created
  // with the five default entries and view.firstRun() is called. A file that is there but
  // cannot be opened (no right to it, held by another process, not a regular file) is left
  // alone: table gets the five default entries, view shows them, and the open's error is
  // thrown. Failures throw HiscoreError at the failing step; what was read or written before
  // it stays in table.
  void load(THiscoreTable& table, HiscoreView& view);

  // The whole entry of a record: the moment of the record is read once from the clock; the
  // record goes into table at rank (1..5, where RecordRank put score in table) with that
  // moment as its Stamp; then, under the lock, the table is read as it is on disk now
  // (another copy of the game may have saved since), the record goes in there at the first
  // rank whose points are below score, together with every record of this run whose save
  // failed (each with its own moment), and the result is written and loaded back into table
  // and view. Returns the rank that the record got in the file, or 0 when the table on disk
  // has no room for it any more: then nothing is written and view shows the table as it is
  // on disk. A missing file, or one shorter than a table, gets table itself, which holds the
  // record and everything this run has loaded.
  // On failure table keeps the record, view is not called, and the record waits in the
  // store for the next save.
  int enterRecord(THiscoreTable& table, int rank, std::string_view nameCp1250, std::int32_t score,
                  HiscoreView& view);

  // A whole HISCORE.DAT that the player brings, put in place of the stored table under the
  // lock and with the same replacement as a save, then loaded into table and view. Fewer
  // than 160 bytes fail as a load of them would ("Read beyond end of file"); more than 160,
  // or a table the game could not have written (CouldBeStored), throw NotATableError. Either
  // way nothing has changed. Records of this run that wait for a save are dropped once the
  // import is written: the player has replaced the table they would have gone into.
  void importTable(std::span<const unsigned char> bytes, THiscoreTable& table, HiscoreView& view);

  // The stored file's 160 bytes as a load reads them, for the player to keep. Fails as a
  // load does: "File not found" when there is none, "Read beyond end of file" when it is
  // shorter than a table; a longer file gives its first 160 bytes. Nothing is created.
  std::array<unsigned char, sizeof(THiscoreTable)> exportTable();

  // Records of this run that wait for a save that works.
  std::size_t pendingRecords() const { return pending_.size(); }
  const std::string& path() const { return path_; }

 private:
  struct Record {
    std::string name;
    std::int32_t score;
    // The moment of the record, its Stamp in every table it goes into.
    double stamp;
    // A save failed after it had begun to write the file in place, so the record may be
    // there already: the next save puts it in only when it does not find it.
    bool maybeWritten = false;
  };
  // What to write, given the whole table on disk (nullptr: none there, or a short one);
  // nothing when there is nothing to change.
  using Merge = std::function<std::optional<THiscoreTable>(const THiscoreTable* onDisk)>;

  int saveRecord(THiscoreTable& table, Record record, HiscoreView& view);
  void create(THiscoreTable& table, HiscoreView& view);
  void showDefaults(THiscoreTable& table, HiscoreView& view);
  void store(const Merge& merge);

  std::string path_;
  FileSystem& fs_;
  std::function<double()> now_;
  std::vector<Record> pending_;
  // Of the last store(): whether it began to write over the file itself, whether the new
  // table is on disk.
  SaveProgress progress_;
};

}  // namespace zaf
