// The high-score file in the folder a played program runs in, as the end-to-end tests of the
// Linux program and of the Windows program under Wine prepare it and read it back.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "HiscoreRec.h"

namespace zaf::play {

inline QString TablePath(const QString& folder) { return QDir(folder).filePath("HISCORE.DAT"); }

// Ranks 3 to 5 at 0 points: any positive score is a record.
inline void WriteTableWithRoom(const QString& folder) {
  QByteArray table;
  for (int rank = 1; rank <= 5; ++rank) {
    THiscoreRec rec = DefaultEntry(rank, 45000.0);
    rec.Points = rank <= 2 ? 60000 : 0;
    table.append(reinterpret_cast<const char*>(&rec), sizeof rec);
  }
  QFile f(TablePath(folder));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(table);
}

// The file's bytes; empty while there is none.
inline QByteArray TableIn(const QString& folder) {
  QFile f(TablePath(folder));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace zaf::play
