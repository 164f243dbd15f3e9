/*
 * Words the extra-wicket offer: fixed text for an owned add-on, otherwise one with kPrice filled
 * in.
 */
#include "game/match/features/extra_wicket.h"

#include <cstdio>

namespace exw {

std::string offerText(bool owned) {
  if (owned) return "You have an extra wicket\nSo continue the hitting...";
  char text[96];
  std::snprintf(text, sizeof text, "You can get\n an extra wicket \nfor %d VuduDarav", kPrice);
  return text;
}

}  // namespace exw
