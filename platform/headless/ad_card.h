// The labelled card a simulated network shows while one of its test adverts is on screen: full screen for an
// interstitial or rewarded advert (with a close button), a strip at the bottom for a banner. It shows the
// request settings the game asked for, so a person can check that every advert is child-directed.
#pragma once

#include "platform/headless/ad_network.h"

namespace platform::headless {

// Installs the card on the network: it appears when an advert starts showing and goes when it ends.
void AttachTestCard(SimulatedAdNetwork& network);

}  // namespace platform::headless
