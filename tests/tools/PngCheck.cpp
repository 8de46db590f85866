// Checks a screenshot: png_check FILE WIDTH HEIGHT [MAX_SHARE [X Y W H]] exits 0 when the
// picture has that size, more than one colour in it and, when MAX_SHARE (0..1) is given, no
// single colour covering more than that share of it (a black screen with a stray pixel is
// still blank), or of the rectangle X Y W H (pixels from the top left) when one is given; it
// says what is wrong otherwise.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5 && argc != 9) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT [MAX_SHARE [X Y W H]]\n");
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    const int wantWidth = std::atoi(argv[2]), wantHeight = std::atoi(argv[3]);
    const double maxShare = argc == 5 ? std::atof(argv[4]) : 1.0;
    int code = 0;
    if (width != wantWidth || height != wantHeight) {
        std::fprintf(stderr, "%d x %d, expected %d x %d\n", width, height, wantWidth, wantHeight);
        code = 1;
    }
    int left = 0, top = 0, right = width, bottom = height;
    if (argc == 9) {
        left = std::clamp(std::atoi(argv[5]), 0, width);
        top = std::clamp(std::atoi(argv[6]), 0, height);
        right = std::clamp(left + std::atoi(argv[7]), left, width);
        bottom = std::clamp(top + std::atoi(argv[8]), top, height);
    }
    const size_t count = static_cast<size_t>(right - left) * (bottom - top);
    std::unordered_map<unsigned, size_t> colours;
    size_t commonest = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            unsigned rgb = 0;
            std::memcpy(&rgb, pixels + (static_cast<size_t>(y) * width + x) * 4, 3);
            const size_t n = ++colours[rgb];
            if (n > commonest) commonest = n;
        }
    const double share = count ? static_cast<double>(commonest) / count : 1.0;
    if (colours.size() < 2) {
        std::fprintf(stderr, "a single flat colour\n");
        code = 1;
    } else if (share > maxShare) {
        std::fprintf(stderr, "one colour covers %.1f%% of it (at most %.1f%% allowed)\n",
                     share * 100, maxShare * 100);
        code = 1;
    }
    if (code == 0)
        std::printf("%d x %d, %zu colours, the commonest on %.1f%%\n", width, height,
                    colours.size(), share * 100);
    stbi_image_free(pixels);
    return code;
}
