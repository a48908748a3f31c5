#include "platform/toolkit/PropertyBag.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "platform/toolkit/Round.h"

namespace tk {
namespace {

bool sameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool parseNumber(const std::string& text, double& out) {
    std::string t = trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The whole trimmed text must be consumed: "12" gives 12 and "12px" fails; infinities and NaN
    // parsed from text fail too.
    if (end != t.c_str() + t.size() || !std::isfinite(d)) return false;
    out = d;
    return true;
}

}  // namespace

PropertyBag::PropertyBag(std::initializer_list<std::pair<std::string, Value>> items) {
    // Goes through set, so a key repeated in the list keeps the last value under its first
    // spelling.
    for (const auto& [k, v] : items) set(k, v);
}

void PropertyBag::set(const std::string& key, Value v) {
    for (auto& item : items_) {
        if (sameKey(item.first, key)) {
            item.second = std::move(v);
            return;
        }
    }
    items_.emplace_back(key, std::move(v));
}

void PropertyBag::erase(const std::string& key) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (sameKey(it->first, key)) {
            items_.erase(it);
            return;
        }
    }
}

const PropertyBag::Value* PropertyBag::find(const std::string& key) const {
    for (const auto& item : items_)
        if (sameKey(item.first, key)) return &item.second;
    return nullptr;
}

std::vector<std::string> PropertyBag::keys() const {
    std::vector<std::string> out;
    for (const auto& item : items_) out.push_back(item.first);
    return out;
}

bool PropertyBag::toBool(const Value& v, bool& out) {
    // Order matters: a stored bool wins, then any number, so "0" reads false through parseNumber,
    // and only non-numeric text is matched against true or false.
    if (const bool* b = std::get_if<bool>(&v)) return out = *b, true;
    double d;
    if (toDouble(v, d)) return out = d != 0.0, true;
    if (const std::string* s = std::get_if<std::string>(&v)) {
        std::string t = trim(*s);
        if (sameKey(t, "true")) return out = true, true;
        if (sameKey(t, "false")) return out = false, true;
    }
    return false;
}

bool PropertyBag::toDouble(const Value& v, double& out) {
    // True converts to -1, so a bool read as an integer or a double gives -1.
    if (const bool* b = std::get_if<bool>(&v)) return out = *b ? -1.0 : 0.0, true;
    if (const long long* i = std::get_if<long long>(&v)) return out = static_cast<double>(*i), true;
    if (const double* d = std::get_if<double>(&v)) return out = *d, true;
    if (const std::string* s = std::get_if<std::string>(&v)) return parseNumber(*s, out);
    return false;
}

bool PropertyBag::toInteger(const Value& v, long long& out) {
    if (const long long* i = std::get_if<long long>(&v)) return out = *i, true;
    double d;
    if (!toDouble(v, d)) return false;
    double r = roundHalfEven(d);
    // Beyond about 9.2e18 the cast to long long would overflow, so such values fail and the reader
    // gets its default; 2.5 rounds to 2 and 3.5 to 4.
    if (r < -9.2e18 || r > 9.2e18) return false;
    out = static_cast<long long>(r);
    return true;
}

bool PropertyBag::toText(const Value& v, std::string& out) {
    if (const std::string* s = std::get_if<std::string>(&v)) return out = *s, true;
    if (const bool* b = std::get_if<bool>(&v)) return out = *b ? "True" : "False", true;
    if (const long long* i = std::get_if<long long>(&v)) return out = std::to_string(*i), true;
    if (const double* d = std::get_if<double>(&v)) {
        std::ostringstream os;
        // Fifteen significant digits: 0.1 prints as 0.1, not with the binary tail that 17 digits
        // would show. A Picture gives false here.
        os.precision(15);
        os << *d;
        out = os.str();
        return true;
    }
    return false;
}

}  // namespace tk
