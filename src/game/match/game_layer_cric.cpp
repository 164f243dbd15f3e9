#include "match/game_layer_cric.h"

GameLayer_Cric* GameLayer_Cric::create() { return engine::createAutoreleased<GameLayer_Cric>(); }

bool GameLayer_Cric::init() { return engine::Layer::init(); }

void GameLayer_Cric::cb_pause(engine::Ref* sender) { ++pauseCount; }
