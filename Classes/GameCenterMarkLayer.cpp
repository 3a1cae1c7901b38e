/*
 * Builds a plain BaseLayer, with no setup of its own.
 */
#include "GameCenterMarkLayer.h"

GameCenterMarkLayer* GameCenterMarkLayer::create() { return initAndAutorelease(new GameCenterMarkLayer()); }
