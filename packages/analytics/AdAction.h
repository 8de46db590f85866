#pragma once

// What happened with an advert, as the progress service counts it.
enum class AdAction { Show, RewardReceived };

const char* AdActionName(AdAction action);
