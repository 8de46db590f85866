// Checks a screenshot: png_check FILE WIDTH HEIGHT exits 0 when the picture has that size and
// more than one colour in it, and says what is wrong otherwise.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    const int wantWidth = std::atoi(argv[2]), wantHeight = std::atoi(argv[3]);
    int code = 0;
    if (width != wantWidth || height != wantHeight) {
        std::fprintf(stderr, "%d x %d, expected %d x %d\n", width, height, wantWidth, wantHeight);
        code = 1;
    }
    std::set<unsigned> colours;
    for (size_t i = 0; i < static_cast<size_t>(width) * height && colours.size() < 64; ++i) {
        unsigned rgb = 0;
        std::memcpy(&rgb, pixels + i * 4, 3);
        colours.insert(rgb);
    }
    if (colours.size() < 2) {
        std::fprintf(stderr, "a single flat colour\n");
        code = 1;
    }
    if (code == 0) std::printf("%d x %d, %zu+ colours\n", width, height, colours.size());
    stbi_image_free(pixels);
    return code;
}
