#pragma once
// Component property storage: the stored design data of one control instance. Keys are matched
// without regard to case; reading a missing key (or a value that does not convert) gives the
// default; writing a value equal to its default stores nothing (and drops an earlier value).
// Values convert as the classic variant does: "12" reads as 12, any non-zero number as true.
//
//   tk::PropertyBag bag{{"Min", -100}, {"Max", 100}, {"RailStyle", 99}};
//   int nMax = bag.ReadProperty("max", 10);                 // 100
//   bag.WriteProperty("Value", 0, 0);                        // not stored
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/toolkit/Picture.h"

namespace tk {

class PropertyBag {
  public:
    using Value = std::variant<bool, long long, double, std::string, Picture>;

    PropertyBag() = default;
    PropertyBag(std::initializer_list<std::pair<std::string, Value>> items);

    template <class T>
    T ReadProperty(const std::string& key, const T& def) const {
        const Value* v = find(key);
        if (!v) return def;
        if constexpr (std::is_same_v<T, bool>) {
            bool out;
            return toBool(*v, out) ? out : def;
        } else if constexpr (std::is_integral_v<T>) {
            long long out;
            if (!toInteger(*v, out)) return def;
            if (out < static_cast<long long>(std::numeric_limits<T>::min()) ||
                out > static_cast<long long>(std::numeric_limits<T>::max()))
                return def;
            return static_cast<T>(out);
        } else if constexpr (std::is_floating_point_v<T>) {
            double out;
            return toDouble(*v, out) ? static_cast<T>(out) : def;
        } else if constexpr (std::is_same_v<T, std::string>) {
            std::string out;
            return toText(*v, out) ? out : def;
        } else {
            static_assert(std::is_same_v<T, Picture>, "unsupported property type");
            const Picture* p = std::get_if<Picture>(v);
            return p ? *p : def;
        }
    }
    std::string ReadProperty(const std::string& key, const char* def) const {
        return ReadProperty<std::string>(key, std::string(def));
    }

    template <class T>
    void WriteProperty(const std::string& key, const T& value, const T& def) {
        Value v = toValue(value), d = toValue(def);
        if (v == d)
            erase(key);
        else
            set(key, std::move(v));
    }
    void WriteProperty(const std::string& key, const std::string& value, const char* def) {
        WriteProperty<std::string>(key, value, std::string(def));
    }

    // Stores a value whatever it is (design data handed over by a window).
    void set(const std::string& key, Value v);
    void erase(const std::string& key);
    const Value* find(const std::string& key) const;
    bool contains(const std::string& key) const { return find(key) != nullptr; }
    // Keys in the order they were first written.
    std::vector<std::string> keys() const;
    bool empty() const { return items_.empty(); }

  private:
    template <class T>
    static Value toValue(const T& x) {
        if constexpr (std::is_same_v<T, bool>)
            return Value(x);
        else if constexpr (std::is_integral_v<T>)
            return Value(static_cast<long long>(x));
        else if constexpr (std::is_floating_point_v<T>)
            return Value(static_cast<double>(x));
        else if constexpr (std::is_same_v<T, Picture>)
            return Value(x);
        else
            return Value(std::string(x));
    }
    static bool toBool(const Value& v, bool& out);
    static bool toInteger(const Value& v, long long& out);
    static bool toDouble(const Value& v, double& out);
    static bool toText(const Value& v, std::string& out);

    std::vector<std::pair<std::string, Value>> items_;
};

}  // namespace tk
