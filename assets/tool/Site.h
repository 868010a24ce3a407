// What the browser's site takes from the pictures: vector files whose ids cannot clash when a
// page holds several inline, the small pictures on one sheet, the rules as text, and the
// icons an installed web app asks for.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

#include "SvgPrep.h"

namespace zaf::art::tool {
struct SiteLanguage {
  QString code;         // "hu", "en", "pt_BR"
  Translate translate;  // empty for the source language
};

// Writes into out:
//   art/sheet.svg                     the small pictures, each in its cell (ArtNames.h)
//   art/panel.svg, art/en/panel.svg   the pictures of their own, each language's with words
//   art/rules.svg                     the rules' frame, without its text
//   rules/<code>.html                 the rules' text in each language, a fragment whose small
//                                     pictures are views of the sheet or written in
//   icons/zafirella-<size>.png        192 and 512, and zafirella-maskable-512.png
// prepared: the source language's prepared pictures by name ("tiles", "panel", "rules" the
// frame); data: the folder where each other language's prepared pictures lie
// (data/<code>/pictures/panel.svg); html: the rules' text.
void writeSite(const QString& out, const QHash<QString, QByteArray>& prepared, const QString& data,
               const QString& html, const std::vector<SiteLanguage>& languages);
}  // namespace zaf::art::tool
