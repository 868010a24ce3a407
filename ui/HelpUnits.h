// The units of the rules text in their order, as the catalogue holds them: source texts, with
// the inline markup of the rules picture (made at build time from assets/rules/rules.html).
#pragma once

#include <span>

namespace zaf::ui {

struct HelpUnit {
  bool heading;
  const char* source;
};

std::span<const HelpUnit> HelpUnits();

}  // namespace zaf::ui
