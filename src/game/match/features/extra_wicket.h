// The extra wicket's rules on plain values: when the offer comes, its price, what its texts
// say and what the back key does on it. The offer itself (message screen 13) and its buttons
// are the match layer's (extra_wicket_screen.cpp).
//
// Owns nothing (constants and free functions). Depends on nothing of the engine.
#pragma once

#include <string>

namespace exw {

/// VuduDarav the extra wicket costs when the add-on was not switched on.
inline constexpr int kPrice = 1000;

/// A balance of `balance` pays for it (more than 999).
inline constexpr bool canBuy(int balance) { return balance > kPrice - 1; }

/// The last wicket brings the offer when it was not shown in this match yet or the
/// extra-wicket add-on is on.
inline constexpr bool isOffered(bool shownThisMatch, bool addOnOn) { return !shownThisMatch || addOnOn; }

/// The offer's text: the owned add-on's, or the price's.
std::string offerText(bool owned);

/// What the back key does on the offer.
enum class BackKey {
  /// The owned add-on's offer shows only RESUME: the key takes the wicket, as RESUME does
  /// (the add-on is spent by the offer either way, so declining would throw it away).
  TakeWicket,
  /// The paid offer shows GET and END GAME: the key declines, as END GAME does.
  Decline,
};
inline constexpr BackKey backKeyAction(bool ownedOffer) {
  return ownedOffer ? BackKey::TakeWicket : BackKey::Decline;
}

}  // namespace exw
