/*
 * Parses JSON text into a document while enforcing limits on size, count and depth. The file
 * reader checks the size, loads the bytes and passes them to the text parser, which runs the
 * library's event parser on a LimitedBuilder. That builder counts each event before handing it to
 * the library's own document builder. An event that returns false stops the parse, and the stored
 * reason is then thrown as a ContentError with the source's name in front.
 */
#include "engine/scene/JsonFile.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/scene/ContentError.h"

namespace vellorin {

namespace {

using json = nlohmann::json;

std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') ++line, column = 1;
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the document as the library would, counting on the way so that a limit stops the parse at once, and
// keeping the library's errors (overflowing numbers included) as values instead of letting them escape.
class LimitedBuilder {
public:
    // False turns off exceptions in the library's builder. It fills `root` by reference, so the
    // root must outlive this object.
    explicit LimitedBuilder(json& root) : dom_(root, false) {}

    // In this and the following events the limits are checked first, and && keeps a refused value
    // from reaching the document.
    bool null() { return value() && dom_.null(); }
    bool boolean(bool b) { return value() && dom_.boolean(b); }
    bool number_integer(json::number_integer_t n) { return value() && dom_.number_integer(n); }
    bool number_unsigned(json::number_unsigned_t n) { return value() && dom_.number_unsigned(n); }
    bool number_float(json::number_float_t n, const json::string_t& text) {
        return value() && dom_.number_float(n, text);
    }
    bool string(json::string_t& s) { return value() && longEnough(s, "a string") && dom_.string(s); }
    bool binary(json::binary_t& b) { return value() && dom_.binary(b); }
    // open() counts the new object as a value itself, so value() is not called here as well.
    bool start_object(std::size_t size) { return open(false) && dom_.start_object(size); }
    bool key(json::string_t& k) {
        if (!longEnough(k, "a member name")) return false;
        // Remembered only so that path() can name the member whose value comes next. A name is not
        // counted as a value.
        open_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() { return close() && dom_.end_object(); }
    bool start_array(std::size_t size) { return open(true) && dom_.start_array(size); }
    bool end_array() { return close() && dom_.end_array(); }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
        // 406 is the library's id for a number out of range. A limit that stops the parse does not
        // lead here, so its message in problem_ is not overwritten.
        const bool overflow = e.id == 406;
        problem_ = (overflow ? "number too large at " : "malformed JSON at ") + lineAndColumn(text_, position) +
                   (overflow ? " (\"" + token + "\" is beyond what a double holds)" : "");
        return false;
    }

    // Only a view is kept, to find the line of an error; the text must stay alive through the
    // parse.
    void setText(std::string_view text) { text_ = text; }
    const std::optional<std::string>& problem() const { return problem_; }

private:
    struct Open {
        bool list;
        // Entries begun so far, the current one included, so the current index in a list is count
        // - 1.
        std::size_t count = 0;
        std::string key;
    };

    bool value() {
        // Counts first and compares after, so exactly JsonLimits::values values are accepted and
        // the next one fails.
        if (++values_ > JsonLimits::values)
            return fail("more than " + std::to_string(JsonLimits::values) + " values in one file");
        // The top value lies in no list or object, so only the total applies to it.
        if (open_.empty()) return true;
        if (++open_.back().count > JsonLimits::entries)
            return fail("more than " + std::to_string(JsonLimits::entries) + " entries in one " +
                        (open_.back().list ? "list" : "object"));
        return true;
    }
    bool open(bool list) {
        // Must run before the push, so that the new list or object counts as an entry of its
        // parent and not of itself.
        if (!value()) return false;
        // With a depth of 64, the 64th nested level still opens and the 65th is refused.
        if (open_.size() >= JsonLimits::depth)
            return fail("nested more than " + std::to_string(JsonLimits::depth) + " levels deep");
        open_.push_back(Open{list, 0, {}});
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }
    bool longEnough(const std::string& text, const char* what) {
        if (text.size() <= JsonLimits::stringBytes) return true;
        return fail(std::string(what) + " of " + std::to_string(text.size()) + " bytes (at most " +
                    std::to_string(JsonLimits::stringBytes) + ")");
    }
    bool fail(const std::string& why) {
        problem_ = "at " + path() + ": " + why;
        return false;
    }
    std::string path() const {
        std::string where;
        // Joins the open levels from the outside in. In {"objects": [{"name": 1}]}, while the 1 is
        // read, the levels give "objects", "[0]" and ".name", so the place is "objects[0].name".
        for (const Open& o : open_) {
            if (o.list) {
                where.append("[").append(std::to_string(o.count == 0 ? 0 : o.count - 1)).append("]");
            } else if (o.count > 0) {
                if (!where.empty()) where.push_back('.');
                where.append(o.key);
            }
        }
        return where.empty() ? "(top)" : where;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Open> open_;
    std::size_t values_ = 0;
    std::optional<std::string> problem_;
    std::string_view text_;
};

} // namespace

json parseJsonText(std::string_view text, const std::string& source) {
    // Checked here too, because text can be passed in without going through readJsonFile.
    if (text.size() > JsonLimits::fileBytes)
        throw ContentError(source + ": " + std::to_string(text.size()) + " bytes is more than a content file may hold (" +
                           std::to_string(JsonLimits::fileBytes) + ")");
    json root;
    LimitedBuilder builder(root);
    builder.setText(text);
    if (!json::sax_parse(text, &builder)) throw ContentError(source + ": " + builder.problem().value_or("malformed JSON"));
    return root;
}

json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!in || error) throw ContentError(file.string() + ": cannot open the file");
    // Looks at the size on disk first, so that an oversized file is never read into memory.
    if (size > JsonLimits::fileBytes)
        throw ContentError(file.string() + ": " + std::to_string(size) + " bytes is more than a content file may hold (" +
                           std::to_string(JsonLimits::fileBytes) + ")");
    std::ostringstream buffer;
    // An empty file gives an empty text, which the parser then reports as malformed.
    buffer << in.rdbuf();
    if (in.bad()) throw ContentError(file.string() + ": cannot read the file");
    return parseJsonText(buffer.str(), file.string());
}

} // namespace vellorin
