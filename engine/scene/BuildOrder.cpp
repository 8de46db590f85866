/*
 * Reads the list of scenes from JSON and answers lookups by name or index from one vector kept in
 * file order. Load checks each value's type before using it and stops at the first problem, so a
 * caller gets the whole list or nothing. It asks IndexOf about a name before calling Add, because
 * Add itself accepts duplicates.
 */
#include "engine/scene/BuildOrder.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

std::optional<BuildOrder> BuildOrder::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = file.string() + ": needs a \"scenes\" array";
        return std::nullopt;
    }
    BuildOrder order;
    auto base = file.parent_path();
    const auto& scenes = doc["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        const auto& s = scenes[i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            !s.contains("file") || !s["file"].is_string()) {
            error = file.string() + ": scenes[" + std::to_string(i) +
                    "] needs string fields \"name\" and \"file\"";
            return std::nullopt;
        }
        std::string name = s["name"].get<std::string>();
        if (order.IndexOf(name) >= 0) {
            error = file.string() + ": scene \"" + name + "\" is listed twice";
            return std::nullopt;
        }
        // By the rules of the path operator, an absolute "file" replaces `base` instead of being
        // joined to it.
        order.Add(name, base / s["file"].get<std::string>());
    }
    return order;
}

void BuildOrder::Add(std::string name, std::filesystem::path file) {
    entries_.push_back({std::move(name), std::move(file)});
}

int BuildOrder::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the vector, so a later Add may leave it dangling; an index out of range
// gives null.
const BuildOrder::Entry* BuildOrder::At(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[index];
}

}  // namespace engine
