// The share of a day's hunt: its line of numbers through the catalogue, its marks by band.
#include "HuntShare.h"

#include <algorithm>

#include "Catalogue.h"

namespace zaf::ui {

std::string_view ArrowMark(int arrows) {
  if (arrows <= 2) return "\U0001F7E9";
  if (arrows <= 5) return "\U0001F7E8";
  if (arrows <= 9) return "\U0001F7E7";
  return "\U0001F7E5";
}

std::string HuntShareText(int hunt, std::int32_t score, int bagsFound, int streak, std::span<const int> arrowsPerBag) {
  // TRANSLATORS: the first line of a day's hunt shared in a chat: the hunt's number, the
  // score, the bags found (of 25) and the hunts played on consecutive days (the streak).
  // Keep the numbers plain: a thousands separator ("18,450") would read as a field's place.
  std::string text = i18n::Format(i18n::tr(i18n::N_("Zafirella – %s. napi vadászat: %s pont · %s zsák · %s napos sorozat")),
                                  {std::to_string(hunt), std::to_string(score), std::to_string(bagsFound),
                                   std::to_string(streak)});
  const auto bags = std::min<std::size_t>(static_cast<std::size_t>(std::max(bagsFound, 0)), arrowsPerBag.size());
  for (std::size_t bag = 0; bag < bags; ++bag) {
    if (bag % 5 == 0) text += '\n';
    text += ArrowMark(arrowsPerBag[bag]);
  }
  return text;
}

}  // namespace zaf::ui
