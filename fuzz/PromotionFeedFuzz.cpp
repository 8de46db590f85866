// libFuzzer target: any bytes as the promotion feed file must give entries or a reason,
// never a crash or a leak; every bundled entry's picture can be drawn.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/QuietLog.h"
#include "packages/crosspromo/PromotionFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QuietLog quiet;
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("ht-feed-fuzz-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    for (const PromotionFeed::Entry& entry : PromotionFeed::Load(file, error))
        if (entry.bundled()) (void)PromotionFeed::DrawPicture(entry);
    return 0;
}
