// Every tunable field states its limits twice: in its comment ("[Limit: 0 .. 1]"), for the
// reader, and in its Fields entry (engine::Min / engine::Max), for the loader. These tests read
// the headers and hold the two to each other, so that one cannot change without the other.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads C++ headers as text, collects the limits from comments and from Fields entries separately,
// and reports members where the two differ. ReadEntries turns entries into numbers with Evaluate,
// ReadComments pairs each tag with its member, and Drifts joins both by "Class::member" and
// compares after ParseComment. A limit that cannot be read as a number is passed over, not
// reported. One test runs this on a made-up header with known mismatches, the other on the headers
// of the source tree.
struct Bounds {
    std::optional<double> min;
    std::optional<double> max;
    bool strictMin = false;  // "> 0": the entry's minimum must lie above the number
};

// A limit expression of a Fields entry: a number, "1 << 20" or "30 * 24 * 3600".
std::optional<double> Evaluate(std::string text) {
    // With the spaces gone, "1 << 20" becomes "1<<20" and the patterns below need not allow for
    // them.
    text = std::regex_replace(text, std::regex(R"(\s+)"), "");
    std::smatch m;
    const std::string number = R"(-?\d+(?:\.\d+)?(?:e-?\d+)?)";
    if (std::regex_match(text, m, std::regex("(" + number + ")f?"))) return std::stod(m[1]);
    // A shift is a multiplication by a power of two: 1<<20 gives ldexp(1, 20), which is 1048576.
    if (std::regex_match(text, m, std::regex(R"((\d+)<<(\d+))"))) return std::ldexp(std::stod(m[1]), std::stoi(m[2]));
    // Needs at least one "*", and only whole numbers match: "30*24*3600" is split at the stars and
    // multiplied up to 2592000.
    if (std::regex_match(text, std::regex(R"(\d+(\*\d+)+)"))) {
        double product = 1;
        std::stringstream parts(text);
        for (std::string part; std::getline(parts, part, '*');) product *= std::stod(part);
        return product;
    }
    return std::nullopt;
}

// What a "[Limit: ...]" comment says, when it is written in numbers: ">= 0", "> 0", "<= 120",
// "0 .. 1", "0-1024", "0 to 90", each optionally followed by a unit or a remark.
std::optional<Bounds> ParseComment(const std::string& text) {
    const std::string number = R"((-?\d+(?:\.\d+)?))";
    std::smatch m;
    Bounds b;
    // One-sided limits. The whole text has to match, and a remark must be set off by a space and
    // begin with a letter, so ">= 0 seconds" is read while other trailing text makes it a limit in
    // words.
    if (std::regex_match(text, m, std::regex(R"(\s*(>=|>|<=)\s*)" + number + R"((?:\s+[A-Za-z].*)?\s*)"))) {
        const double v = std::stod(m[2]);
        if (m[1] == "<=") {
            b.max = v;
        } else {
            b.min = v;
            // "> 0" and ">= 0" both store 0 as the minimum; this flag is all that tells them apart
            // later.
            b.strictMin = m[1] == ">";
        }
        return b;
    }
    // Two-sided limits. In "0-1024" the dash is taken as the separator, giving 0 and 1024, while a
    // minus directly before a number still belongs to that number.
    if (std::regex_match(text, m, std::regex(R"(\s*)" + number + R"(\s*(?:\.\.|-|to)\s*)" + number +
                                             R"((?:\s+[A-Za-z].*)?\s*)"))) {
        b.min = std::stod(m[1]);
        b.max = std::stod(m[2]);
        return b;
    }
    return std::nullopt;  // written in words ("0 .. lengthSeconds"): for the reader only
}

// Limits of one Fields entry. A side stays empty when the entry does not state it, and evaluable
// turns false when a stated one is not a number Evaluate knows, which excludes the member from
// comparison.
struct Entry {
    std::optional<double> min;
    std::optional<double> max;
    bool evaluable = true;
};

// Fields entries of a header by "Class::member".
std::map<std::string, Entry> ReadEntries(const std::string& text) {
    std::map<std::string, Entry> entries;
    // Captures the class, the member and the whole run of engine::X{...} items after them. It is
    // matched against the full header text, so an entry may continue on the next line.
    static const std::regex field(R"(engine::Field\{\s*"[^"]*",\s*&(\w+)::(\w+)((?:\s*,\s*engine::\w+\{[^{}]*\})*)\s*\})");
    static const std::regex limit(R"(engine::(Min|Max)\{([^{}]*)\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it) {
        Entry e;
        const std::string limits = (*it)[3];
        for (auto l = std::sregex_iterator(limits.begin(), limits.end(), limit); l != std::sregex_iterator(); ++l) {
            const auto v = Evaluate((*l)[2]);
            if (!v) e.evaluable = false;
            ((*l)[1] == "Min" ? e.min : e.max) = v;
        }
        // The key uses the class name written after "&", without any outer class: a nested Part
        // gives "Part::count". ReadComments builds its names the same way, and the two must stay
        // alike for the lookup in Drifts.
        entries[std::string((*it)[1]) + "::" + std::string((*it)[2])] = e;
    }
    return entries;
}

struct Comment {
    std::string member;  // "Class::member"
    std::string limit;
    int line = 0;
};

// "[Limit: ...]" comments of a header with the member they describe: a trailing "///<" on the
// member's line, or a "///" block right above it. Classes are followed by their braces.
std::vector<Comment> ReadComments(const std::string& text) {
    // The rest of the line may hold no semicolon, which keeps forward declarations such as "class
    // Crate;" from being taken for a class body.
    static const std::regex classLine(R"(^\s*(?:class|struct)\s+(\w+)[^;]*$)");
    static const std::regex member(R"(^\s*[\w:<>,\s\*&]+?[\s\*&](\w+)\s*(?:=[^;]*|\{[^;]*\})?;)");
    static const std::regex limitTag(R"(\[Limit:\s*([^\]]*)\])");
    std::vector<Comment> comments;
    std::vector<std::pair<std::string, int>> classes;  // name, brace depth inside it
    int depth = 0;
    std::optional<std::string> pending;                // a "///" block's limit waiting for its member
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::smatch m;
        const std::string trimmed = std::regex_replace(line, std::regex(R"(^\s+)"), "");
        // "///<" also begins with "///", but it describes the member on its own line, so it must
        // not be handled as a block waiting for the next one.
        const bool docLine = trimmed.rfind("///", 0) == 0 && trimmed.rfind("///<", 0) != 0;
        if (docLine) {
            // The tag may stand on any line of the block. The continue skips the reset further
            // down, so later lines of the block do not lose it.
            if (std::regex_search(line, m, limitTag)) pending = m[1];
            continue;
        }
        // Comments are cut off before matching and counting, so a brace written in one does not
        // disturb the depth.
        const std::string code = line.substr(0, line.find("//"));
        std::string opened;
        if (std::regex_match(code, m, classLine)) opened = m[1];
        if (!classes.empty() && std::regex_search(code, m, member)) {
            std::string limit;
            std::smatch tag;
            // The tag is searched in the full line, since code no longer has the comment. A
            // trailing tag wins over one from the block above.
            if (std::regex_search(line, tag, limitTag)) {
                limit = tag[1];
            } else if (pending) {
                limit = *pending;
            }
            if (!limit.empty()) comments.push_back({classes.back().first + "::" + std::string(m[1]), limit, number});
        }
        // Any line of code uses up the waiting limit, whether or not it declared a member, so a
        // limit cannot slip down to a later one. Blank lines leave it waiting.
        if (!trimmed.empty()) pending.reset();
        for (char c : code) {
            if (c == '{') {
                // Depth goes up before the class is recorded and is compared before it goes down,
                // so the stored number is the depth inside the class. In the sample header Crate
                // is recorded at 1 and Part at 2; the brace closing Part leaves Crate on top for
                // the members that follow.
                ++depth;
                if (!opened.empty()) {
                    classes.emplace_back(opened, depth);
                    opened.clear();
                }
            } else if (c == '}') {
                if (!classes.empty() && classes.back().second == depth) classes.pop_back();
                --depth;
            }
        }
    }
    return comments;
}

std::string Describe(const Entry& e) {
    std::ostringstream s;
    s << "Min " << (e.min ? std::to_string(*e.min) : "none") << ", Max " << (e.max ? std::to_string(*e.max) : "none");
    return s.str();
}

// Comments whose numbers disagree with their member's Fields entry, one line each.
std::vector<std::string> Drifts(const std::string& text, const std::string& file) {
    std::vector<std::string> drifts;
    const auto entries = ReadEntries(text);
    for (const Comment& c : ReadComments(text)) {
        const auto entry = entries.find(c.member);
        // Looks only at members that have an entry with readable limits; the same goes for
        // comments written in words, skipped just below.
        if (entry == entries.end() || !entry->second.evaluable) continue;  // not loaded through Fields
        const auto bounds = ParseComment(c.limit);
        if (!bounds) continue;
        const Entry& e = entry->second;
        // For "> 0" the entry must state a minimum above 0, so Min 0.001 agrees and Min 0 does
        // not. Otherwise both sides must state the same minimum or both none, with a tiny
        // tolerance because the numbers are doubles.
        const bool minAgrees = bounds->strictMin ? (e.min && *e.min > *bounds->min)
                                                 : (bounds->min.has_value() == e.min.has_value() &&
                                                    (!e.min || std::abs(*e.min - *bounds->min) < 1e-9));
        const bool maxAgrees = bounds->max.has_value() == e.max.has_value() &&
                               (!e.max || std::abs(*e.max - *bounds->max) < 1e-9);
        if (!minAgrees || !maxAgrees)
            drifts.push_back(file + ":" + std::to_string(c.line) + ": " + c.member + " says [Limit: " + c.limit +
                             "] but its Fields entry has " + Describe(e));
    }
    return drifts;
}

TEST(FieldLimitComments, AChangedLimitOnOneSideIsFound) {
    // Delay, speed and size agree in their different notations, 1 << 20 against 1048576 among
    // them. Part::count has a comment but no Min, and Crate::share says 1 where its entry has 2.
    const std::string header = R"(
class Crate final : public engine::Component {
public:
    struct Part {
        int count = 1;  ///< Parts made. [Limit: >= 0]
        static constexpr auto Fields = engine::FieldList{engine::Field{"count", &Part::count}};
    };
    float delay = 2.0f;   ///< Seconds. [Limit: >= 0]
    /// Share of drops that break.
    /// [Limit: 0 .. 1]
    double share = 0.5;
    float speed = 1.0f;   ///< Metres per second. [Limit: > 0]
    int size = 64;        ///< Bytes. [Limit: 1024 .. 1048576]
    static constexpr auto Fields = engine::FieldList{
        engine::Field{"delay", &Crate::delay, engine::Min{0.0f}},
        engine::Field{"share", &Crate::share, engine::Min{0.0}, engine::Max{2.0}},
        engine::Field{"speed", &Crate::speed, engine::Min{0.001f}},
        engine::Field{"size", &Crate::size, engine::Min{1024},
                      engine::Max{1 << 20}},
    };
};
)";
    const auto drifts = Drifts(header, "Crate.h");
    ASSERT_EQ(drifts.size(), 2u) << testing::PrintToString(drifts);
    // Drifts come in the order of the comments in the text, so the nested Part is reported before
    // Crate's own member.
    EXPECT_NE(drifts[0].find("Part::count says [Limit: >= 0]"), std::string::npos) << drifts[0];
    EXPECT_NE(drifts[1].find("Crate::share says [Limit: 0 .. 1]"), std::string::npos) << drifts[1];
}

TEST(FieldLimitComments, EveryHeadersCommentsAgreeWithTheirFieldsEntries) {
    std::vector<std::string> drifts;
    for (const char* layer : {"engine", "framework", "game", "sdk"}) {
        const fs::path root = fs::path(ORLO_SOURCE_DIR) / layer;
        // A layer folder that does not exist is passed over, since iterating over it would throw.
        if (!fs::exists(root)) continue;
        for (const auto& f : fs::recursive_directory_iterator(root)) {
            if (f.path().extension() != ".h") continue;
            std::ifstream in(f.path());
            std::stringstream text;
            text << in.rdbuf();
            for (std::string& d : Drifts(text.str(), fs::relative(f.path(), ORLO_SOURCE_DIR).string()))
                drifts.push_back(std::move(d));
        }
    }
    // All mismatches are gathered first, so one failing run lists each of them with file, line and
    // both limits.
    EXPECT_TRUE(drifts.empty()) << testing::PrintToString(drifts);
}

}  // namespace
