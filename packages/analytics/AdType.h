#pragma once

// The advert formats the progress service tells apart.
enum class AdType { Interstitial, RewardedVideo };

const char* AdTypeName(AdType type);
