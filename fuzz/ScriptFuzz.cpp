// libFuzzer target: any bytes read as a script must be accepted or refused with a line
// number, never crash, hang or leak; the streaming reader and the whole-script reader agree.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "fuzz/QuietLog.h"

namespace {

// Commands the streaming reader sees, or -1 when it refuses the script.
long CountStreamed(std::string_view text) {
    long count = 0;
    try {
        app::ScriptParser::Visit(text, [&](app::ScriptCommand&&) {
            ++count;
            return true;
        });
    } catch (const app::ScriptError&) {
        return -1;
    }
    return count;
}

long CountParsed(std::string_view text) {
    try {
        return static_cast<long>(app::ScriptParser::Parse(text).size());
    } catch (const app::ScriptError&) {
        return -1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QuietLog quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (CountStreamed(text) != CountParsed(text)) std::abort();
    return 0;
}
