#pragma once
// A thin window on nlohmann::json so that headers need only the forward declaration.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using Json = nlohmann::json;

namespace json {
/// The member `key` of an object, or null when absent or `j` is not an object.
const Json* Member(const Json& j, const char* key);
bool IsNumber(const Json& j);
bool IsInteger(const Json& j);
bool IsBool(const Json& j);
bool IsString(const Json& j);
bool IsArray(const Json& j);
bool IsObject(const Json& j);
bool IsNull(const Json& j);
size_t Size(const Json& j);
const Json& At(const Json& j, size_t i);
double AsDouble(const Json& j);
long long AsInt(const Json& j);
bool AsBool(const Json& j);
std::string AsString(const Json& j);
/// Compact text of a value, cut to a readable length, for warnings.
std::string Brief(const Json& j);
/// Names of an object's members.
std::vector<std::string> Keys(const Json& j);
}  // namespace json

}  // namespace engine
