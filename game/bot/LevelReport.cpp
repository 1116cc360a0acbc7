#include "game/bot/LevelReport.h"

#include <fmt/format.h>

namespace game::bot {

namespace {
// Map and mode names come from the command line's fixed lists; anything else is escaped so
// the line stays valid JSON.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += fmt::format("\\u{:04x}", u);
        } else {
            out += c;
        }
    }
    return out + "\"";
}
}  // namespace

std::string LevelReport::ToJson() const {
    const char* resultName = result == Result::Passed ? "passed" : "game_over";
    const char* reasonName = reason == Reason::Quota ? "quota" : reason == Reason::TimeOut ? "time_out" : "death";
    return fmt::format(
        "{{\"event\":\"level_end\",\"map\":{},\"mode\":{},\"level\":{},\"result\":\"{}\",\"reason\":\"{}\","
        "\"kills\":{},\"headshots\":{},\"timeLeft\":{},\"coins\":{},\"balance\":{},\"frames\":{}}}",
        Quoted(map), Quoted(mode), level, resultName, reasonName, kills, headshots, timeLeft, coins, balance, frames);
}

}  // namespace game::bot
