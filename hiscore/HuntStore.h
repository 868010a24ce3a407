// VADASZAT.DAT: the record of daily hunts in a file of its own beside HISCORE.DAT, loaded
// and saved over the same file-system seam, lock and safe replacement as the table.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "HuntRecord.h"
#include "SharedFile.h"

namespace zaf {

// A VADASZAT.DAT that this game cannot have written, or one a newer version wrote: it is
// never written over unless the player says so (HuntStore::startOver). what() is the
// catalogue's source text, detail() the reason in English.
class HuntRecordError : public std::runtime_error {
 public:
  HuntRecordError(bool newer, std::string detail);
  bool newer() const noexcept { return newer_; }
  const std::string& detail() const noexcept { return detail_; }

 private:
  bool newer_;
  std::string detail_;
};

class HuntStore {
 public:
  explicit HuntStore(std::string path = "VADASZAT.DAT", FileSystem& fs = SystemFileSystem());

  // The record on disk, with the runs of this run of the game that wait for a save counted
  // in. A missing file is an empty record, and nothing is created. A broken file throws
  // HuntRecordError; a file that cannot be read throws HiscoreError.
  HuntRecord load();

  // A finished run of hunt run.hunt, played on the day whose hunt is today. When it counts
  // in record (HuntRecord::counts) it is counted there and saved: under the lock the record
  // on disk is read (another copy of the game may have counted a run since), this run and
  // any that waits from a failed save are counted into it by the same rule, the result is
  // written and becomes record. Returns whether the run counted in the record as saved:
  // false for practice, and when another copy counted a run of the same hunt first. On
  // failure the run stays counted in record and waits for the next save; a broken file is
  // left as it is (HuntRecordError).
  bool recordRun(HuntRecord& record, const HuntResult& run, std::int32_t today);

  // On the player's word after a HuntRecordError: the file, whatever it holds, is replaced
  // by a new record of the runs that wait (none: an empty one), which becomes record.
  void startOver(HuntRecord& record);

  std::size_t pendingRuns() const { return pending_.size(); }
  const std::string& path() const { return path_; }

 private:
  // Under the lock: merge changes the record on disk (an empty one when there is none, and
  // not read when readDisk is false) and says whether to write it; returns the result.
  HuntRecord save(const std::function<bool(HuntRecord& onDisk)>& merge, bool readDisk);

  std::string path_;
  FileSystem& fs_;
  std::vector<HuntResult> pending_;  // counted in memory, not yet on disk
  SaveProgress progress_;
};

}  // namespace zaf
