// Helpers shared by the message-screen source files of the match layer (screens, their
// buttons, the back key and the add-ons panel); not part of the match layer's interface.
//
// Owns nothing (free functions). Depends on GameLayer_Cric and GameManager.
#pragma once

class GameLayer_Cric;
class GameManager;

namespace msg {

class Layout;

/// The contents of the spin wheel (7), the challenge offer (9) and a challenge's result card
/// (10 won, 11 lost) on the screen being built.
void buildSpinWheel(GameLayer_Cric& layer, Layout& lay);
void buildChallengeOffer(GameLayer_Cric& layer, Layout& lay);
void buildChallengeResult(GameLayer_Cric& layer, Layout& lay, bool won);

/// Price of add-on `addon` (0..2) on the tournament screen (14) or the quick-play and versus
/// screen (17); 0 for an add-on that screen does not offer.
int addOnPrice(int addon, bool tournament);
/// Energy one more match of the current kind costs.
int matchEnergyCost(GameManager& gm);

}  // namespace msg
