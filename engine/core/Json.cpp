/*
 * Wraps nlohmann::json behind free functions: callers test the kind of a value first, then read it
 * with the matching accessor, since reading, say, a string as a number throws.
 */
#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

namespace engine::json {

// The pointer refers into j, so it is valid only as long as that member exists.
const Json* Member(const Json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
bool IsNumber(const Json& j) { return j.is_number(); }
// 3.0 parses as a float and so fails this test.
bool IsInteger(const Json& j) { return j.is_number_integer() || j.is_number_unsigned(); }
bool IsBool(const Json& j) { return j.is_boolean(); }
bool IsString(const Json& j) { return j.is_string(); }
bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
bool IsNull(const Json& j) { return j.is_null(); }
size_t Size(const Json& j) { return j.size(); }
const Json& At(const Json& j, size_t i) { return j.at(i); }
double AsDouble(const Json& j) { return j.get<double>(); }
long long AsInt(const Json& j) { return j.get<long long>(); }
bool AsBool(const Json& j) { return j.get<bool>(); }
std::string AsString(const Json& j) { return j.get<std::string>(); }

std::string Brief(const Json& j) {
    std::string s = j.dump();
    // Exactly 60 bytes pass whole; 61 become 57 plus three dots, so 60 again.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    if (!j.is_object()) return keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace engine::json
