#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"

namespace engine {

// A stepped track of names (sprites): each key's name holds until the next key; before the first
// key the first name holds.
class TextCurve {
public:
    TextCurve() = default;
    explicit TextCurve(std::vector<Keyframe<std::string>> keys) : keys_(std::move(keys)) {
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const Keyframe<std::string>& a, const Keyframe<std::string>& b) { return a.time < b.time; });
    }

    const std::string& Evaluate(float time) const {
        static const std::string none;
        if (keys_.empty()) return none;
        const Keyframe<std::string>* current = &keys_.front();
        for (const auto& k : keys_) {
            if (k.time > time) break;
            current = &k;
        }
        return current->value;
    }
    bool empty() const { return keys_.empty(); }
    const std::vector<Keyframe<std::string>>& keys() const { return keys_; }

private:
    std::vector<Keyframe<std::string>> keys_;
};

}  // namespace engine
