#pragma once

#include <string>

namespace contentcheck {

// One thing wrong with the shipped content. `Key()` is the stable line the known-gaps file
// holds; `detail` says more (what the tap hit, which state it was seen in) and may change
// from run to run without making the problem a new one.
struct ContentProblem {
    std::string scene;  // build-order name; "(sources)" for what the code asks of every scene
    std::string path;   // object path in the scene, or the source file; may be empty
    std::string what;
    std::string detail;

    std::string Key() const { return scene + ": " + (path.empty() ? "" : path + ": ") + what; }
    std::string Describe() const { return detail.empty() ? Key() : Key() + " [" + detail + "]"; }
};

}  // namespace contentcheck
