// Checks screenshots for showing something.
//
//   png_check FILE WIDTH HEIGHT [X Y W H]
//   png_check --transcript TRANSCRIPT DATA_DIR WIDTH HEIGHT [FILE[:X:Y:W:H] ...]
//
// A picture must have the size given and not be blank: many colours, no single colour over
// most of it, and the brightness varying more than a floor (a black screen with a stray pixel
// or a faint gradient is still blank). A rectangle (X Y W H, pixels from the top left) is held
// to a lower bar, as a widget or a panel may be mostly one colour, but it must show more than
// one.
//
// With --transcript, every screenshot a windowed script saved is checked (its transcript names
// them: "ok: saved FILE", FILE relative to DATA_DIR), together with the rectangle of every
// widget the script found clickable in the expectations that lead straight up to the shot
// ("... is clickable at (x, y), on x 580..700, y 330..390", screen pixels with y up); FILE:X:Y:W:H
// adds a rectangle to that file's checks. Each failure names the screenshot, the widget or
// rectangle, and the check; the exit code is 1 when any failed. A bare FILE must be saved.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Area {
    std::string name;  // what the failure names: "the picture", a widget, "x 10..20, y 0..5"
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Bar {
    size_t minColours;
    double maxShare;      // of the commonest colour
    double minDeviation;  // of the brightness, 0..255
};

constexpr Bar kPicture{64, 0.97, 8.0};
constexpr Bar kRectangle{2, 0.995, 0.0};

// A screenshot loaded for checking, and the checks of its areas.
class PngCheck {
  public:
    explicit PngCheck(const std::string& file) {
        pixels_ = stbi_load(file.c_str(), &width_, &height_, &channels_, 4);
        if (!pixels_) error_ = std::string("cannot be read: ") + stbi_failure_reason();
    }
    ~PngCheck() { stbi_image_free(pixels_); }
    PngCheck(const PngCheck&) = delete;
    PngCheck& operator=(const PngCheck&) = delete;

    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    struct Measures {
        size_t pixels = 0;
        size_t colours = 0;
        double share = 1.0;      // of the commonest colour
        double deviation = 0.0;  // of the brightness, 0..255
    };

    Measures Measure(Area area) const {
        area.left = std::clamp(area.left, 0, width_);
        area.right = std::clamp(area.right, area.left, width_);
        area.top = std::clamp(area.top, 0, height_);
        area.bottom = std::clamp(area.bottom, area.top, height_);
        Measures m;
        m.pixels = static_cast<size_t>(area.right - area.left) * (area.bottom - area.top);
        if (m.pixels == 0) return m;
        std::unordered_map<unsigned, size_t> colours;
        size_t commonest = 0;
        double sum = 0, sumSquares = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const unsigned char* p = pixels_ + (static_cast<size_t>(y) * width_ + x) * 4;
                unsigned rgb = 0;
                std::memcpy(&rgb, p, 3);
                commonest = std::max(commonest, ++colours[rgb]);
                const double brightness = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                sum += brightness;
                sumSquares += brightness * brightness;
            }
        m.colours = colours.size();
        m.share = static_cast<double>(commonest) / m.pixels;
        const double mean = sum / m.pixels;
        m.deviation = std::sqrt(std::max(0.0, sumSquares / m.pixels - mean * mean));
        return m;
    }

    // Empty when the measures clear the bar, otherwise what is wrong.
    static std::string Judge(const Measures& m, const Bar& bar) {
        char text[160];
        if (m.pixels == 0) return "it lies off the picture";
        if (m.colours < 2) return "a single flat colour";
        if (m.colours < bar.minColours) {
            std::snprintf(text, sizeof text, "only %zu colours (at least %zu wanted)", m.colours,
                          bar.minColours);
            return text;
        }
        if (m.share > bar.maxShare) {
            std::snprintf(text, sizeof text, "one colour covers %.1f%% of it (at most %.1f%%)",
                          m.share * 100, bar.maxShare * 100);
            return text;
        }
        if (m.deviation < bar.minDeviation) {
            std::snprintf(text, sizeof text,
                          "its brightness hardly varies (deviation %.2f, at least %.2f wanted)",
                          m.deviation, bar.minDeviation);
            return text;
        }
        return {};
    }

  private:
    unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
    std::string error_;
};

// Checks one file and its areas; prints each failure (or one line of success) and says
// whether all held.
bool CheckShot(const std::string& label, const std::string& file, int wantWidth, int wantHeight,
               const std::vector<Area>& areas) {
    const PngCheck picture(file);
    if (!picture.error().empty()) {
        std::printf("%s: %s\n", label.c_str(), picture.error().c_str());
        return false;
    }
    bool ok = true;
    if (picture.width() != wantWidth || picture.height() != wantHeight) {
        std::printf("%s: size %d x %d, expected %d x %d\n", label.c_str(), picture.width(),
                    picture.height(), wantWidth, wantHeight);
        ok = false;
    }
    const PngCheck::Measures whole =
        picture.Measure({"the picture", 0, 0, picture.width(), picture.height()});
    if (std::string fault = PngCheck::Judge(whole, kPicture); !fault.empty()) {
        std::printf("%s: blank: %s\n", label.c_str(), fault.c_str());
        ok = false;
    }
    for (const Area& area : areas)
        if (std::string fault = PngCheck::Judge(picture.Measure(area), kRectangle);
            !fault.empty()) {
            std::printf("%s: %s shows nothing: %s\n", label.c_str(), area.name.c_str(),
                        fault.c_str());
            ok = false;
        }
    if (ok)
        std::printf(
            "%s: ok: %zu colours, the commonest on %.1f%%, brightness deviation %.1f; "
            "%zu areas\n",
            label.c_str(), whole.colours, whole.share * 100, whole.deviation, areas.size());
    return ok;
}

std::string RectangleName(int left, int top, int right, int bottom) {
    return "x " + std::to_string(left) + ".." + std::to_string(right) + ", y " +
           std::to_string(top) + ".." + std::to_string(bottom) + " (from the top)";
}

// "FILE:X:Y:W:H" into the file's extra areas; a bare "FILE" only asks for the file.
bool ParseExtra(const std::string& spec, std::map<std::string, std::vector<Area>>& extras) {
    static const std::regex form(R"(^(.+):(\d+):(\d+):(\d+):(\d+)$)");
    std::smatch m;
    if (spec.find(':') == std::string::npos) {
        extras[spec];
        return true;
    }
    if (!std::regex_match(spec, m, form)) return false;
    const int x = std::stoi(m[2]), y = std::stoi(m[3]);
    const int right = x + std::stoi(m[4]), bottom = y + std::stoi(m[5]);
    extras[m[1]].push_back({RectangleName(x, y, right, bottom), x, y, right, bottom});
    return true;
}

int CheckTranscript(const std::string& transcript, const std::string& dir, int width, int height,
                    std::map<std::string, std::vector<Area>> extras) {
    std::ifstream in(transcript);
    if (!in) {
        std::printf("cannot read the transcript %s\n", transcript.c_str());
        return 1;
    }
    static const std::regex command(R"(^\S+:\d+> (\S+)(?: (\S+))?)");
    static const std::regex clickable(
        R"(^\s+(\S+) is clickable at .*, on x (-?\d+)\.\.(-?\d+), y (-?\d+)\.\.(-?\d+)$)");
    static const std::regex saved(R"(^\s+ok: saved (\S+)$)");
    std::vector<Area> widgets;  // found clickable since the last thing that could change them
    int shots = 0;
    bool ok = true;
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, command)) {
            const std::string verb = m[1];
            if (verb != "expect" && verb != "print" && verb != "screenshot") widgets.clear();
        } else if (std::regex_match(line, m, clickable)) {
            // Screen pixels with y up, into picture rows from the top.
            const int left = std::stoi(m[2]), right = std::stoi(m[3]);
            const int top = height - std::stoi(m[5]), bottom = height - std::stoi(m[4]);
            widgets.push_back({m[1].str(), left, top, right, bottom});
        } else if (std::regex_match(line, m, saved)) {
            const std::string name = m[1];
            std::vector<Area> areas = widgets;
            const auto extra = extras.find(name);
            if (extra != extras.end()) {
                areas.insert(areas.end(), extra->second.begin(), extra->second.end());
                extras.erase(extra);
            }
            const std::string file = name.front() == '/' ? name : dir + "/" + name;
            ok = CheckShot(name, file, width, height, areas) && ok;
            ++shots;
        }
    }
    for (const auto& [name, areas] : extras) {
        std::printf("%s: was to be checked, but the script saved no such screenshot\n",
                    name.c_str());
        ok = false;
    }
    if (shots == 0) {
        std::printf("%s: the script saved no screenshot\n", transcript.c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: png_check FILE WIDTH HEIGHT [X Y W H]\n"
                 "       png_check --transcript TRANSCRIPT DATA_DIR WIDTH HEIGHT "
                 "[FILE[:X:Y:W:H] ...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && std::strcmp(argv[1], "--transcript") == 0) {
        std::map<std::string, std::vector<Area>> extras;
        for (int i = 6; i < argc; ++i)
            if (!ParseExtra(argv[i], extras)) return Usage();
        return CheckTranscript(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                               std::move(extras));
    }
    if (argc != 4 && argc != 8) return Usage();
    std::vector<Area> areas;
    if (argc == 8) {
        const int x = std::atoi(argv[4]), y = std::atoi(argv[5]);
        const int right = x + std::atoi(argv[6]), bottom = y + std::atoi(argv[7]);
        areas.push_back({RectangleName(x, y, right, bottom), x, y, right, bottom});
    }
    return CheckShot(argv[1], argv[1], std::atoi(argv[2]), std::atoi(argv[3]), areas) ? 0 : 1;
}
