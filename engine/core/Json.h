#pragma once
// A thin window on nlohmann::json so that headers need only the forward declaration.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::json;

namespace json {
/// Deepest nesting of arrays and objects accepted in any JSON the game reads (content,
/// configuration, saves, downloads). Real files nest under 20; a deeper one is refused whole.
inline constexpr int kMaxDepth = 100;

/// Parses JSON text. Empty, with the reason in `why` (position included), when the text is not
/// valid JSON or nests deeper than kMaxDepth. `allowComments` accepts // and /* */ comments.
std::optional<Json> Parse(std::string_view text, std::string* why = nullptr, bool allowComments = false);
/// The deepest nesting of arrays and objects in JSON text, stopping early once past `limit`
/// (strings and, when asked, comments are skipped; the text need not be valid).
int NestingDepth(std::string_view text, int limit, bool allowComments = false);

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
/// Compact text of a value, cut to a readable length, for warnings. Reads only as much of the
/// value as it shows, so a huge or deep value costs no more than a small one.
std::string Brief(const Json& j);
/// Names of an object's members.
std::vector<std::string> Keys(const Json& j);
}  // namespace json

}  // namespace engine
