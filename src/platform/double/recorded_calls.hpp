// Reading the recording double's calls as short text, for readable comparisons.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "recording_double.hpp"

inline std::string colour_name(Color c) {
    struct Named { Color colour; const char* name; };
    for (const Named& n : {Named{BLACK, "BLACK"}, Named{WHITE, "WHITE"}, Named{RED, "RED"}, Named{GREEN, "GREEN"},
                           Named{DARKGREEN, "DARKGREEN"}, Named{DARKGRAY, "DARKGRAY"}}) {
        if (n.colour.r == c.r && n.colour.g == c.g && n.colour.b == c.b && n.colour.a == c.a) return n.name;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return hex;
}

// "DrawRectangle 80 0 20 20 GREEN", "DrawText 'Score: 0' 240 100 20 WHITE", "EndDrawing".
inline std::string describe(const recording_double::Call& call) {
    std::string text = call.name;
    if (!call.text.empty() || call.name == "DrawText") text += " '" + call.text + "'";
    for (int arg : call.args) text += " " + std::to_string(arg);
    if (call.name == "DrawLine" || call.name == "DrawRectangle" || call.name == "DrawText" ||
        call.name == "ClearBackground") {
        text += " " + colour_name(call.color);
    }
    return text;
}

// The calls with these names, described, in order (all calls when no names are given).
inline std::vector<std::string> described_calls(const std::vector<std::string>& names = {}) {
    std::vector<std::string> out;
    for (const auto& call : recording_double::calls()) {
        bool wanted = names.empty();
        for (const auto& name : names) wanted = wanted || call.name == name;
        if (wanted) out.push_back(describe(call));
    }
    return out;
}
