#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lorvane {

// A small tree of named values (what `vornelctl tags` prints), kept free of any JSON library so
// the formats stay plain C++; the tool turns it into JSON.
struct InfoNode {
    enum class Kind { Null, Bool, Int, Double, String, Object, Array };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
    std::vector<std::string> keys;  // Object: member names, in order
    std::vector<InfoNode> children; // Object: member values; Array: items

    static InfoNode Object() { return make(Kind::Object); }
    static InfoNode Array() { return make(Kind::Array); }
    InfoNode& add(const std::string& key, InfoNode value) {
        keys.push_back(key);
        children.push_back(std::move(value));
        return children.back();
    }
    InfoNode& add(const std::string& key, const std::string& value) { return add(key, Text(value)); }
    InfoNode& add(const std::string& key, const char* value) { return add(key, Text(value)); }
    InfoNode& add(const std::string& key, bool value) {
        InfoNode n = make(Kind::Bool);
        n.boolean = value;
        return add(key, std::move(n));
    }
    InfoNode& add(const std::string& key, std::int64_t value) {
        InfoNode n = make(Kind::Int);
        n.integer = value;
        return add(key, std::move(n));
    }
    InfoNode& add(const std::string& key, std::uint64_t value) {
        return add(key, static_cast<std::int64_t>(value));
    }
    InfoNode& add(const std::string& key, std::uint32_t value) {
        return add(key, static_cast<std::int64_t>(value));
    }
    InfoNode& add(const std::string& key, int value) { return add(key, static_cast<std::int64_t>(value)); }
    InfoNode& add(const std::string& key, double value) {
        InfoNode n = make(Kind::Double);
        n.real = value;
        return add(key, std::move(n));
    }
    void push(InfoNode value) { children.push_back(std::move(value)); }
    static InfoNode Text(const std::string& value) {
        InfoNode n = make(Kind::String);
        n.text = value;
        return n;
    }

private:
    static InfoNode make(Kind kind) {
        InfoNode n;
        n.kind = kind;
        return n;
    }
};

// Everything Lorvane reads from a file: the display name Get_Tag2List gives, every field each
// reader fills, stream figures and validity, pictures. Fails (false, error set) for a missing file.
bool DescribeFile(const std::string& path, InfoNode& out, std::string& error);

// Writes tag fields given as "family.field" keys (id3v1.*, id3v2.*, ape.*, ogg.*, flac.*) through
// the library's writers. False with a one-line error when a key is unknown, does not fit the
// file's format, or a save fails; fields of one family are saved together.
bool ApplyTagEdits(const std::string& path, const std::vector<std::pair<std::string, std::string>>& edits,
                   std::string& error);

} // namespace lorvane
