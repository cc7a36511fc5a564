// SPDX-License-Identifier: Apache-2.0
#include "case_table.h"

#include <fstream>
#include <stdexcept>

#include "fake_jvm.h"
#include "modified_utf8.h"

namespace testsupport {
namespace {

const std::string kNull = "<null>";

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (std::string::size_type at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

void replaceAll(std::string& text, const std::string& word, const std::string& by) {
    for (std::string::size_type at = 0; (at = text.find(word, at)) != std::string::npos; at += by.size())
        text.replace(at, word.size(), by);
}

unsigned parseHex(std::string_view digits, std::size_t count) {
    if (digits.size() != count) throw std::invalid_argument("escape needs " + std::to_string(count) + " hex digits");
    unsigned value = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) throw std::invalid_argument("not an upper-case hex digit in an escape");
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

std::string decodeEscape(std::string_view escape) {
    if (escape.rfind("U+", 0) == 0) {
        std::string out;
        fakejvm::appendModifiedUtf8Unit(out, parseHex(escape.substr(2), 4));
        return out;
    }
    if (escape.rfind("0x", 0) == 0) return std::string(1, static_cast<char>(parseHex(escape.substr(2), 2)));
    const std::size_t star = escape.find('*');
    if (star == std::string_view::npos || star == 0) throw std::invalid_argument("unknown escape");
    const int times = std::stoi(std::string(escape.substr(0, star)));
    const std::string once = decodeTableText(escape.substr(star + 1));
    std::string out;
    out.reserve(once.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += once;
    return out;
}

std::optional<std::string> argument(const std::string& field) {
    if (field == kNull) return std::nullopt;
    return decodeTableText(field);
}

Entry entryOf(const std::string& text) {
    const std::string::size_type arrow = text.find(" -> ");
    if (arrow != std::string::npos)
        return {Entry::Kind::kLink, decodeTableText(text.substr(0, arrow)), decodeTableText(text.substr(arrow + 4))};
    if (!text.empty() && text.back() == '/')
        return {Entry::Kind::kFolder, decodeTableText(text.substr(0, text.size() - 1)), ""};
    return {Entry::Kind::kFile, decodeTableText(text), ""};
}

}  // namespace

std::string decodeTableText(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('{', i);
        out += fakejvm::toModifiedUtf8(text.substr(i, open - i));
        if (open == std::string_view::npos) break;
        std::size_t close = open;
        for (int depth = 0; close < text.size(); ++close) {
            depth += text[close] == '{' ? 1 : text[close] == '}' ? -1 : 0;
            if (depth == 0) break;
        }
        if (close == text.size()) throw std::invalid_argument("an escape without its '}'");
        out += decodeEscape(text.substr(open + 1, close - open - 1));
        i = close + 1;
    }
    return out;
}

std::vector<Case> readCaseTable(const std::string& file, const std::string& threadWord) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::vector<Case> cases;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || line.rfind("what\t", 0) == 0) continue;
        replaceAll(line, "{thread}", threadWord);
        const std::vector<std::string> f = split(line, "\t");
        try {
            if (f.size() != 8) throw std::invalid_argument("a case needs 8 columns");
            Case c{number, f[0], f[1], argument(f[2]), argument(f[3]), std::nullopt, {}, argument(f[6]), f[7]};
            if (!f[4].empty()) c.instances = std::stoi(f[4]);
            if (!f[5].empty())
                for (const std::string& entry : split(f[5], " | ")) c.before.push_back(entryOf(entry));
            cases.push_back(std::move(c));
        } catch (const std::exception& e) {
            throw std::runtime_error(file + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return cases;
}

}  // namespace testsupport
