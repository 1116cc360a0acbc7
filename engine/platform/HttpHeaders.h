#pragma once
// The header fields of one HTTP response, in order of arrival. Names compare without regard
// to case, as HTTP defines; a name that came several times keeps every value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HttpHeaders {
public:
    struct Entry {
        std::string name;   ///< As the server spelled it.
        std::string value;  ///< Without surrounding spaces.
    };

    /// Appends one field.
    void Add(std::string_view name, std::string_view value);
    /// Reads one received line ("Name: value", no line end). A line starting with a space or
    /// tab continues the previous value. False (and nothing kept) when the line is no field.
    bool AddLine(std::string_view line);
    /// Forgets every field.
    void Clear() { entries_.clear(); }

    /// The first value of the named field, or nullopt when it is absent.
    std::optional<std::string_view> Find(std::string_view name) const;
    /// Every value of the named field, in order of arrival.
    std::vector<std::string_view> FindAll(std::string_view name) const;
    /// True when the named field is present.
    bool Contains(std::string_view name) const { return Find(name).has_value(); }

    /// All fields in order of arrival.
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    /// True when two header names are the same name (ASCII letters without regard to case).
    static bool SameName(std::string_view a, std::string_view b);

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
